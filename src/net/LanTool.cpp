/*
 * Runs the `lan` command: RunLanCommand checks the arguments, sets up one NetDiscovery, starts it
 * as server or client and lets RunFor update it on the calling thread until the time is up. As a
 * server it announces a payload built from the port and name; as a client its callback prints the
 * rooms LanServerList lets through, one JSON object per line. Argument errors go to stderr with
 * the usage text, which keeps stdout for results.
 */
#include "net/LanTool.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/NetDiscovery.h"
#include "net/LanDiscovery.h"
#include "net/LanServerList.h"

namespace bg {
namespace {

constexpr const char* kUsage =
    "usage: blastgrid-tool lan list [--seconds S] [--lan-broadcast ADDR]\n"
    "       blastgrid-tool lan announce --name N --port P [--seconds S] [--lan-broadcast ADDR]\n"
    "The discovery port is 47777, or $BLASTGRID_LAN_PORT.\n";

int Fail(const std::string& why) {
    std::fprintf(stderr, "blastgrid-tool lan: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// strtod stops at the first character it cannot use, so the end pointer must reach the end of the
// text: "12" and "1e3" pass, while "12s", "" and "inf" give nullopt.
std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The steady clock keeps the length of a run unaffected when the system time is changed.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Updates the service every 10 ms for `seconds` of wall time.
void RunFor(NetDiscovery& service, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
        service.Update(Now());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int RunLanCommand(const std::vector<std::string>& args) {
    if (args.empty() || (args[0] != "list" && args[0] != "announce")) return Fail("list or announce?");
    const bool announce = args[0] == "announce";
    double seconds = announce ? 10 : 3;
    std::optional<std::string> name;
    std::optional<int> port;
    // Arguments come in pairs of flag and value, hence the step of 2; a repeated flag overwrites
    // its earlier value.
    for (size_t i = 1; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) return Fail("missing value after " + flag);
        const std::string& value = args[i + 1];
        const auto number = Number(value);
        if (flag == "--seconds") {
            if (!number || *number <= 0 || *number > 86400)
                return Fail("--seconds needs a number from 0 to 86400");
            seconds = *number;
        } else if (flag == "--lan-broadcast") {
            NetDiscovery::SetBroadcastAddress(value);
        } else if (announce && flag == "--name") {
            name = value;
        } else if (announce && flag == "--port") {
            // The range is tested before the cast to int, and the floor test refuses fractions:
            // 7777 passes, 7777.5 fails.
            if (!number || *number < 1 || *number > 65535 || *number != std::floor(*number))
                return Fail("--port needs a port from 1 to 65535");
            port = static_cast<int>(*number);
        } else {
            return Fail("unknown option " + flag);
        }
    }
    NetDiscovery service;
    if (const auto discoveryPort = NetDiscovery::PortFromEnvironment())
        service.settings.broadcastPort = *discoveryPort;
    if (announce) {
        if (!name || !port) return Fail("announce needs --name and --port");
        if (!service.StartAsServer(LanDiscovery::BuildPayload(*port, *name))) return 1;
        RunFor(service, seconds);
        return 0;
    }
    LanServerList list;
    service.onReceived = [&list](const std::string& from, const std::string& text) {
        const LanServerInfo info = LanDiscovery::ParsePayload(from, text);
        if (!list.Heard(info)) return;
        const nlohmann::ordered_json line = {
            {"address", info.serverIP}, {"port", info.serverPort}, {"name", info.serverName}};
        // With the replace handler, invalid UTF-8 in a received name is substituted instead of
        // making dump throw; the flush lets a script reading through a pipe see each line at once.
        std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
        std::fflush(stdout);
    };
    if (!service.StartAsClient()) return 1;
    RunFor(service, seconds);
    return 0;
}

}  // namespace bg
