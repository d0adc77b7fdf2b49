#pragma once
// What the handler fuzzer does with one input, shared with the test that replays its findings: a
// sequence of messages of any identifier and any body, from the host player's local client and from a
// second connection, handled by the game's host with its local client while frames are stepped
// between them. Each input is a device of its own, as a fresh process finds it.
//
// An input is a run of messages, each: a control byte (bit 0: from the second connection; bits 1-2:
// frames stepped after it, 0, 1, 2 or 60; bit 3: the identifier is two raw bytes, else one byte
// picks an entry of the catalogue), the identifier, two bytes of body length (little-endian, cut to
// what is left of the input), the body.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DeviceScope.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/platform/Platform.h"
#include "net/ConnectMgr.h"
#include "net/MsgDefine.h"
#include "net/NetworkMgr.h"
#include "server/NetworkSetup.h"
#include "world/MapLayer.h"

namespace bg::handler_feed {
namespace detail {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kSecondConnection = 1;

// A fresh data folder for one input, removed after it, so that no input finds another's saves.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "blastgrid-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

class Input {
public:
    explicit Input(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    bool empty() const { return m_at >= m_bytes.size(); }
    uint8_t Byte() { return empty() ? 0 : m_bytes[m_at++]; }
    uint16_t Word() {
        const uint8_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    std::span<const uint8_t> Take(size_t n) {
        n = std::min(n, m_bytes.size() - std::min(m_at, m_bytes.size()));
        const auto taken = m_bytes.subspan(m_at, n);
        m_at += n;
        return taken;
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
};

inline bool CreateHost() {
    InstallGameNetworking();
    NetworkMgr& network = NetworkMgr::Instance();
    network.server().SetListenAddress("127.0.0.1");
    const int base = 40000 + static_cast<int>(getpid() % 20000);
    for (int port = base; port < base + 200; port += 6) {
        network.setServerPort(port);
        if (ConnectMgr::Instance().CreateHost()) return true;
    }
    return false;
}

}  // namespace detail

// Runs one input through a fresh host.
inline void FeedHost(std::span<const uint8_t> bytes) {
    DeviceScope device;
    const detail::ScratchDir dataDir;
    Random::Seed(1);
    PlatformOptions platform;
    platform.dataDir = dataDir.path();
    platform.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    platform.language = "en";
    Platform::Init(platform);
    {
        Engine engine(std::make_unique<ManualClock>());
        Time::setMaximumDeltaTime(1.0f);
        SceneObject::Create("MapLayer")->AddComponent<MapLayer>();
        if (!detail::CreateHost()) std::abort();
        engine.Step(detail::kFrame);  // the local client announces itself as the host player
        engine.Step(detail::kFrame);
        detail::Input input(bytes);
        std::vector<uint8_t> packet;
        while (!input.empty()) {
            const uint8_t control = input.Byte();
            const int connection = control & 1 ? detail::kSecondConnection : 0;
            static constexpr int kFrames[] = {0, 1, 2, 60};
            const int frames = kFrames[(control >> 1) & 3];
            const auto& entries = MsgDefine::kEntries;
            const int16_t msgType = control & 8 ? static_cast<int16_t>(input.Word())
                                                : entries[input.Byte() % entries.size()].value;
            const std::span<const uint8_t> body = input.Take(input.Word());
            packet.assign(
                {static_cast<uint8_t>(msgType & 0xff), static_cast<uint8_t>((msgType >> 8) & 0xff)});
            packet.insert(packet.end(), body.begin(), body.end());
            NetworkMgr::Instance().server().ReceivePacket(connection, packet);
            for (int i = 0; i < frames; ++i)
                engine.Step(detail::kFrame);
        }
        engine.Step(detail::kFrame);
        ConnectMgr::Instance().StopConnect();
    }
}

}  // namespace bg::handler_feed
