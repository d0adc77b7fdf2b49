#pragma once
// The event lines of the programs that run without a player watching (the dedicated host, the
// self-playing guest): each goes to the log under its speaker's name and to stdout as it is.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace bg {

inline void ConsoleLine(std::string_view speaker, const std::string& line) {
    Log::Info("{0}: {1}", speaker, line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace bg
