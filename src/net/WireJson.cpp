#include "net/WireJson.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace bg::wirejson {

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;  // JSON has no form for them
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

}  // namespace bg::wirejson
