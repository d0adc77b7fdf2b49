// libFuzzer target: arbitrary bytes as a map file. Reading must refuse or accept without a crash, a
// leak or a sanitizer report, and a map it accepts must write and read back as the same record.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "map/MapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<bg::MapData> map = bg::MapData::FromJson(text);
    if (!map) return 0;
    std::string error;
    const std::optional<bg::MapData> back = bg::MapData::FromJson(map->ToJson(), &error);
    if (!back || !(*back == *map)) {
        std::fprintf(stderr, "map does not read back as written: %s\n",
                     back ? "another record" : error.c_str());
        std::abort();
    }
    return 0;
}
