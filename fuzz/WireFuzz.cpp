// libFuzzer target: arbitrary bytes as a packet and as the body of every message record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "WireRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string failed = bg::FirstWireRoundTripFailure(std::span<const uint8_t>(data, size));
    if (!failed.empty()) {
        std::fprintf(stderr, "wire round trip broken for %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
