// libFuzzer target: a sequence of messages of any identifier and any body, from the host player's
// local client and from a second connection, handled by the game's host with its local client while
// frames are stepped between them. Each input is a device of its own, as a fresh process finds it.
// The host's own log lines go to stderr: run.sh runs it with -close_fd_mask=2.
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

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSecondConnection = 1;

const std::string& DataDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "blastgrid-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()) ? pattern : std::string());
    }();
    return dir;
}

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

bool CreateHost() {
    bg::InstallGameNetworking();
    bg::NetworkMgr& network = bg::NetworkMgr::Instance();
    network.server().SetListenAddress("127.0.0.1");
    const int base = 40000 + static_cast<int>(getpid() % 20000);
    for (int port = base; port < base + 200; port += 6) {
        network.setServerPort(port);
        if (bg::ConnectMgr::Instance().CreateHost()) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bg::DeviceScope device;
    bg::Random::Seed(1);
    bg::PlatformOptions platform;
    platform.dataDir = DataDir();
    platform.assetsDir = BLASTGRID_DEFAULT_ASSETS;
    platform.language = "en";
    bg::Platform::Init(platform);
    {
        bg::Engine engine(std::make_unique<bg::ManualClock>());
        bg::Time::setMaximumDeltaTime(1.0f);
        bg::SceneObject::Create("MapLayer")->AddComponent<bg::MapLayer>();
        if (!CreateHost()) std::abort();
        engine.Step(kFrame);  // the local client announces itself as the host player
        engine.Step(kFrame);
        Input input({data, size});
        std::vector<uint8_t> packet;
        while (!input.empty()) {
            const uint8_t control = input.Byte();
            const int connection = control & 1 ? kSecondConnection : 0;
            static constexpr int kFrames[] = {0, 1, 2, 60};
            const int frames = kFrames[(control >> 1) & 3];
            const auto& entries = bg::MsgDefine::kEntries;
            const int16_t msgType = control & 8 ? static_cast<int16_t>(input.Word())
                                                : entries[input.Byte() % entries.size()].value;
            const std::span<const uint8_t> body = input.Take(input.Word());
            packet.assign(
                {static_cast<uint8_t>(msgType & 0xff), static_cast<uint8_t>((msgType >> 8) & 0xff)});
            packet.insert(packet.end(), body.begin(), body.end());
            bg::NetworkMgr::Instance().server().ReceivePacket(connection, packet);
            for (int i = 0; i < frames; ++i)
                engine.Step(kFrame);
        }
        engine.Step(kFrame);
        bg::ConnectMgr::Instance().StopConnect();
    }
    return 0;
}
