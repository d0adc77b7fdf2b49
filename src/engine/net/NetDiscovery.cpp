/*
 * Sends a short text as UDP datagrams at a steady pace, or listens for such datagrams and hands
 * their text to onReceived. StartAsServer encodes the text once, picks the targets and opens the
 * socket; Update then resends the stored datagram. StartAsClient binds the port, and Update reads
 * what waits there and passes on what Decode accepts. Both roles share m_fd, with m_server telling
 * them apart, so opening one closes the other.
 */
#include "engine/net/NetDiscovery.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace bg {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'B', 'G', 'L', 'D'};
constexpr const char* kLoopbackBroadcast = "127.255.255.255";

// One address for the whole process, shared by all NetDiscovery objects and built on first use.
std::string& ChosenAddress() {
    static std::string address;
    return address;
}

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Needs at + 1 to lie inside the span; Decode checks the datagram's size before it reads.
uint32_t GetU16(std::span<const uint8_t> in, size_t at) {
    return static_cast<uint32_t>(in[at]) | static_cast<uint32_t>(in[at + 1]) << 8;
}

// Strict UTF-8 (no overlong forms, no surrogates) to code points; none when malformed.
std::optional<std::u32string> DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        int extra = 0;
        // min is the smallest code point that needs this many bytes. A smaller result is an
        // overlong form, such as C0 80 for 0, and is refused below.
        char32_t c = 0, min = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, min = 0x10000;
        } else {
            return std::nullopt;
        }
        // The last continuation byte must still lie inside the text: with 2 bytes left and extra =
        // 2, i + 2 equals the size and the sequence is cut short.
        if (i + static_cast<size_t>(extra) >= s.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto cb = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (cb & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool ValidIPv4(const std::string& address) {
    in_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1;
}

}  // namespace

std::optional<std::vector<uint8_t>> NetDiscovery::Encode(const DiscoverySettings& s, std::string_view text) {
    const auto points = DecodeUtf8(text);
    if (!points) return std::nullopt;
    std::vector<uint8_t> payload;
    for (char32_t c : *points) {
        // Code points above FFFF become two units, the upper ten bits first. For 1F600
        // (hexadecimal) v is F600, which gives D800 + 3D = D83D and DC00 + 200 = DE00.
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            PutU16(payload, 0xD800 + (v >> 10));
            PutU16(payload, 0xDC00 + (v & 0x3FF));
        } else {
            PutU16(payload, c);
        }
    }
    // The limit counts UTF-16 bytes, not the bytes of the UTF-8 text: 1024 bytes hold 512 units,
    // or 256 characters that need a pair.
    if (payload.size() > kMaxPayloadBytes) return std::nullopt;
    std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
    // Low half first, which puts the 32-bit key as a whole in little-endian order.
    PutU16(out, s.key & 0xFFFF);
    PutU16(out, s.key >> 16);
    PutU16(out, s.version);
    PutU16(out, s.subVersion);
    PutU16(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<std::string> NetDiscovery::Decode(const DiscoverySettings& s, std::span<const uint8_t> d) {
    // This has to come first: the header reads below, up to offset 13, rely on the lower bound.
    if (d.size() < kHeaderBytes || d.size() > kHeaderBytes + kMaxPayloadBytes) return std::nullopt;
    if (!std::equal(kMagic.begin(), kMagic.end(), d.begin())) return std::nullopt;
    const uint32_t key = GetU16(d, 4) | GetU16(d, 6) << 16;
    if (key != s.key || GetU16(d, 8) != s.version || GetU16(d, 10) != s.subVersion) return std::nullopt;
    const size_t length = GetU16(d, 12);
    // A code unit takes two bytes and the stated length must match what arrived, so the loop below
    // can read whole units up to the end.
    if (length % 2 != 0 || d.size() != kHeaderBytes + length) return std::nullopt;
    std::string text;
    for (size_t at = kHeaderBytes; at < d.size(); at += 2) {
        char32_t c = GetU16(d, at);
        // A low half is valid only right after a high half, and the branch below consumes the two
        // together.
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Steps onto the second unit; the loop's own step then moves past the pair. In
            // hexadecimal, D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600.
            at += 2;
            if (at >= d.size()) return std::nullopt;
            const char32_t low = GetU16(d, at);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(text, c);
    }
    return text;
}

// An empty address hands the choice back to the environment variable or the interface list. A
// running server keeps the targets it worked out in StartAsServer.
void NetDiscovery::SetBroadcastAddress(std::string address) {
    ChosenAddress() = std::move(address);
}

std::vector<std::string> NetDiscovery::BroadcastAddresses() {
    if (!ChosenAddress().empty()) return {ChosenAddress()};
    // A variable set to nothing counts as unset. The value is returned as it stands; StartAsServer
    // checks that it is an IPv4 address.
    if (const char* env = std::getenv("BLASTGRID_LAN_BROADCAST"); env && *env) return {env};
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* i = list; i; i = i->ifa_next) {
            // An interface may have no address at all, so the pointer is tested before its family
            // is read.
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_BROADCAST) ||
                !(i->ifa_flags & IFF_UP) || !i->ifa_broadaddr)
                continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
            // Interfaces on the same network share a broadcast address; listing it twice would
            // send every announcement twice.
            if (inet_ntop(AF_INET, &a->sin_addr, text, sizeof text) &&
                std::find(out.begin(), out.end(), text) == out.end())
                out.emplace_back(text);
        }
        freeifaddrs(list);
    }
    out.emplace_back(kLoopbackBroadcast);
    return out;
}

std::optional<int> NetDiscovery::PortFromEnvironment() {
    const char* env = std::getenv("BLASTGRID_LAN_PORT");
    if (!env || !*env) return std::nullopt;
    int port = 0;
    const char* end = env + std::strlen(env);
    auto [ptr, ec] = std::from_chars(env, end, port);
    // from_chars stops at the first character that does not belong to the number, so ptr != end
    // refuses a value such as 47777x.
    if (ec != std::errc() || ptr != end || port < 1 || port > 65535) {
        Log::Error("NetDiscovery: BLASTGRID_LAN_PORT \"{}\" is not a port from 1 to 65535; ignored.", env);
        return std::nullopt;
    }
    return port;
}

bool NetDiscovery::Initialize() {
    if (settings.broadcastPort < 1 || settings.broadcastPort > 65535 || settings.intervalMs < 1) {
        Log::Error("NetDiscovery.Initialize error: port {} or interval {} ms cannot be used.",
                   settings.broadcastPort, settings.intervalMs);
        return false;
    }
    return true;
}

bool NetDiscovery::Open(bool server) {
    Stop();
    if (!Initialize()) return false;
    // Non-blocking, because Update runs inside a frame and must get control back when nothing
    // waits.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Log::Error("NetDiscovery error: no socket ({}).", std::strerror(errno));
        return false;
    }
    const int on = 1;
    bool ok = true;
    if (server) {
        ok = setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
    } else {
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        any.sin_port = htons(static_cast<uint16_t>(settings.broadcastPort));
        // The option has to be set before bind, or a second listener on this machine could not
        // share the port.
        ok = setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
             bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0;
    }
    if (!ok) {
        // Logged before close, which may overwrite errno.
        Log::Error("NetDiscovery error: cannot {} on port {} ({}).", server ? "broadcast" : "listen",
                   settings.broadcastPort, std::strerror(errno));
        close(fd);
        return false;
    }
    m_fd = fd;
    m_server = server;
    return true;
}

bool NetDiscovery::StartAsServer(const std::string& text) {
    auto datagram = Encode(settings, text);
    if (!datagram) {
        Log::Error("NetDiscovery.StartAsServer error: the announcement is not UTF-8 or longer than {} bytes.",
                   kMaxPayloadBytes);
        return false;
    }
    m_targets.clear();
    for (std::string& address : BroadcastAddresses()) {
        if (ValidIPv4(address))
            m_targets.push_back(std::move(address));
        else
            Log::Error("NetDiscovery: broadcast address \"{}\" is not an IPv4 address; skipped.", address);
    }
    if (m_targets.empty() || !Open(true)) return false;
    m_datagram = std::move(*datagram);
    m_sentOnce = false;
    Announce();
    return true;
}

bool NetDiscovery::StartAsClient() {
    return Open(false);
}

// May be called again or without a start: m_fd is -1 while nothing is open, which also makes
// Update return at once.
void NetDiscovery::Stop() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_server = false;
}

void NetDiscovery::Announce() {
    for (const std::string& target : m_targets) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(settings.broadcastPort));
        inet_pton(AF_INET, target.c_str(), &to.sin_addr);
        // A full buffer or an unreachable network loses this announcement only; the next one follows.
        sendto(m_fd, m_datagram.data(), m_datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
}

void NetDiscovery::Update(double now) {
    if (m_fd < 0) return;
    if (m_server) {
        // StartAsServer has already sent the first announcement but knows no clock value, so the
        // first Update only sets the time of the next one.
        if (!m_sentOnce) {
            m_sentOnce = true;
            m_nextSend = now + settings.intervalMs / 1000.0;
        } else if (now >= m_nextSend) {
            Announce();
            // Counted from the planned time rather than from now, so late frames do not add up:
            // with a 1000 ms interval, a send planned for 6.0 but made at 6.02 is followed by one
            // at 7.0.
            m_nextSend += settings.intervalMs / 1000.0;
            // After a long stall, the next announcement is one interval away, not a burst.
            if (m_nextSend < now) m_nextSend = now + settings.intervalMs / 1000.0;
        }
        return;
    }
    // One byte more than the largest valid datagram: a longer one is cut to 1039 bytes by
    // recvfrom, which Decode refuses by size instead of taking its first 1038 for a whole one.
    std::array<uint8_t, kHeaderBytes + kMaxPayloadBytes + 1> buffer{};
    // m_fd and m_server are tested on each round because onReceived may call Stop or start this
    // object as a server.
    for (int n = 0; n < kMaxDatagramsPerUpdate && m_fd >= 0 && !m_server; ++n) {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t got =
            recvfrom(m_fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // This is also the normal end, when no datagram is left to read.
        if (got < 0) break;
        const auto text = Decode(settings, std::span<const uint8_t>(buffer.data(), static_cast<size_t>(got)));
        if (!text || !onReceived) continue;
        char address[INET_ADDRSTRLEN] = {};
        if (!inet_ntop(AF_INET, &from.sin_addr, address, sizeof address)) continue;
        onReceived(address, *text);
    }
}

}  // namespace bg
