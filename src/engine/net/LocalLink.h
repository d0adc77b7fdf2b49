#pragma once
// The in-process connection between a server and the local client of the same device: two queues of
// messages, one each way, delivered when each side is pumped. Internal to the transport.
#include <cstdint>
#include <deque>
#include <vector>

namespace bg {

struct LocalFrame {
    int16_t msgType;
    std::vector<uint8_t> body;
};

struct LocalLink {
    static constexpr int kConnectionId = 0;  // remote connections count from 1

    std::deque<LocalFrame> toServer;
    std::deque<LocalFrame> toClient;
    bool open = true;
};

}  // namespace bg
