#pragma once
// Reading the fixed-length number arrays that the math types use as their JSON form.
#include <array>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace bg::detail {

// A wrong shape throws type_error rather than out_of_range, so template loading reports every
// malformed value the same way, with the offending JSON in the message.
template <std::size_t N>
std::array<float, N> ReadFloatArray(const nlohmann::json& j, const char* typeName) {
    if (!j.is_array() || j.size() != N) {
        throw nlohmann::json::type_error::create(
            302,
            std::string(typeName) + " must be an array of " + std::to_string(N) + " numbers, got " + j.dump(),
            &j);
    }
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const nlohmann::json& element = j.at(i);
        // get<float>() would also take true and false as 1 and 0.
        if (!element.is_number()) {
            throw nlohmann::json::type_error::create(302,
                                                     std::string(typeName) + " element " + std::to_string(i) +
                                                         " must be a number, got " + element.dump(),
                                                     &element);
        }
        out[i] = element.get<float>();
    }
    return out;
}

}  // namespace bg::detail
