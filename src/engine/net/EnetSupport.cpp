/*
 * Wraps the ENet calls around a host's life: set-up, limits, time-outs, addresses, packets and
 * destruction. Initialize has to succeed before a host is created, and ConfigureHost then works on
 * that host. With BLASTGRID_PACKET_LOSS defined, ConfigureHost also installs a receive hook that
 * drops a random share of datagrams; its setting, generator and counts are one state shared by the
 * hosts of the process.
 */
#include "engine/net/EnetSupport.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/net/NetPacket.h"

namespace bg::enet {
namespace {

// More than half lost is no network a game is played on; ENet's time-outs would end every connection.
constexpr double kMaxLossRate = 0.5;

#if BLASTGRID_PACKET_LOSS
// While it drops, the count goes to the log this often, so that a process killed outright has
// told most of it.
constexpr auto kReportEvery = std::chrono::seconds(15);

struct LossState {
    PacketLoss setting;
    std::mt19937_64 rng;
    std::uniform_real_distribution<double> draw{0.0, 1.0};
    LossCount count;
    std::chrono::steady_clock::time_point nextReport;
};

void ReportLoss(const LossCount& count) {
    Log::Info("NetTransport: test packet loss dropped {0} of {1} datagrams received so far.", count.dropped,
              count.received);
}

// The setting is read once, at the first host made; none when it is off or does not read.
LossState* Loss() {
    static std::optional<LossState> state;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string error;
        const auto setting = ParsePacketLoss(std::getenv("BLASTGRID_TEST_PACKET_LOSS"),
                                             std::getenv("BLASTGRID_TEST_PACKET_LOSS_SEED"), error);
        if (!error.empty()) Log::Error("NetTransport error: {0}; no packets are dropped.", error);
        // A rate of 0 counts as off: the state stays empty, so ConfigureHost installs no hook.
        if (!setting || setting->rate <= 0) return;
        state.emplace();
        state->setting = *setting;
        // A fixed seed repeats the same sequence of draws, so the nth datagram received meets the
        // same decision in each run at the same rate.
        state->rng.seed(setting->seed);
        state->nextReport = std::chrono::steady_clock::now() + kReportEvery;
        Log::Info(
            "NetTransport: test packet loss is on: {0} of the datagrams each endpoint receives are "
            "dropped (seed {1}).",
            setting->rate, setting->seed);
    });
    return state ? &*state : nullptr;
}

// ENet's hook on every datagram a host receives, before it is read: 1 drops it.
int ENET_CALLBACK DropSome(ENetHost*, ENetEvent*) {
    LossState* loss = Loss();
    if (!loss) return 0;
    ++loss->count.received;
    // The draw lies in [0, 1), so a rate of 0.1 drops about one datagram in ten.
    const bool drop = loss->draw(loss->rng) < loss->setting.rate;
    if (drop) ++loss->count.dropped;
    // The clock is looked at only when a datagram arrives, so an idle host logs no periodic
    // report.
    if (const auto now = std::chrono::steady_clock::now(); now >= loss->nextReport) {
        loss->nextReport = now + kReportEvery;
        ReportLoss(loss->count);
    }
    return drop ? 1 : 0;
}
#endif

}  // namespace

std::optional<PacketLoss> ParsePacketLoss(const char* rate, const char* seed, std::string& error) {
    error.clear();
    if (!rate || !*rate) return std::nullopt;
    PacketLoss loss;
    const char* rateEnd = rate + std::strlen(rate);
    const auto [rp, rec] = std::from_chars(rate, rateEnd, loss.rate);
    // from_chars stops at the first character it cannot use, so the end check refuses "0.1x". The
    // range test is written as a negation to refuse NaN too, for which both comparisons are false.
    if (rec != std::errc() || rp != rateEnd || !(loss.rate >= 0 && loss.rate <= kMaxLossRate)) {
        error = fmt::format("BLASTGRID_TEST_PACKET_LOSS must be a fraction from 0 to {0}, not \"{1}\"",
                            kMaxLossRate, rate);
        return std::nullopt;
    }
    if (seed && *seed) {
        const char* seedEnd = seed + std::strlen(seed);
        const auto [sp, sec] = std::from_chars(seed, seedEnd, loss.seed);
        // The seed is unsigned and whole: "-1" does not parse and "3.5" stops at the point. Either
        // one turns the loss off altogether instead of falling back to the default seed.
        if (sec != std::errc() || sp != seedEnd) {
            error = fmt::format("BLASTGRID_TEST_PACKET_LOSS_SEED must be a whole number, not \"{0}\"", seed);
            return std::nullopt;
        }
    }
    return loss;
}

LossCount PacketLossCount() {
#if BLASTGRID_PACKET_LOSS
    if (const LossState* loss = Loss()) return loss->count;
#endif
    return {};
}

void DestroyHost(ENetHost* host) {
    if (!host) return;
    enet_host_destroy(host);
#if BLASTGRID_PACKET_LOSS
    // The count covers the whole process, so with several hosts each destruction logs the running
    // total, not the share of this host.
    if (const LossState* loss = Loss()) ReportLoss(loss->count);
#endif
}

bool Initialize() {
    // ENet's set-up holds no resources on this platform, so it is never undone.
    static std::once_flag once;
    // Keeps the outcome of the single attempt: later calls return it, and a failure is not
    // retried.
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (!ok) Log::Error("NetTransport error: ENet could not be initialised.");
    });
    return ok;
}

void ConfigureHost(ENetHost* host, const ConnectionConfig& config) {
    if (config.packetSize > 0) host->mtu = config.packetSize;
    host->maximumPacketSize = kMaxPacketBytes;
    // Bounds what one peer can have buffered awaiting delivery to four packets of the largest
    // size.
    host->maximumWaitingData = 4 * kMaxPacketBytes;
#if BLASTGRID_PACKET_LOSS
    if (Loss()) host->intercept = &DropSome;
#endif
}

void ApplyTimeouts(ENetPeer* peer, uint32_t timeoutMs, const ConnectionConfig& config) {
    // With minimum and maximum equal, the retry limit cannot end a connection before timeoutMs has
    // passed. A 0 selects ENet's default for that argument.
    enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
    enet_peer_ping_interval(peer, config.pingTimeoutMs);
}

bool MakeAddress(const std::string& ip, int port, ENetAddress& out) {
    // Checked while still an int, because the cast below would wrap 65536 to 0.
    if (port < 1 || port > 65535) return false;
    if (enet_address_set_host_ip(&out, ip.c_str()) != 0) return false;
    out.port = static_cast<enet_uint16>(port);
    return true;
}

ENetPacket* MakePacket(const std::vector<uint8_t>& packet, uint8_t channel, const ConnectionConfig& config) {
    if (channel >= config.channels.size()) return nullptr;
    const enet_uint32 flags =
        config.channels[channel] == ChannelKind::ReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0;
    // ENet copies the bytes, as no flag tells it otherwise, so the caller's vector may go away at
    // once.
    return enet_packet_create(packet.data(), packet.size(), flags);
}

bool SendPacket(ENetPeer* peer, const std::vector<uint8_t>& packet, uint8_t channel,
                const ConnectionConfig& config) {
    ENetPacket* p = MakePacket(packet, channel, config);
    if (!p) return false;
    // ENet takes ownership only when the send succeeds; after a failure the packet is still ours
    // and would leak without the destroy.
    if (enet_peer_send(peer, channel, p) != 0) {
        enet_packet_destroy(p);
        return false;
    }
    return true;
}

}  // namespace bg::enet
