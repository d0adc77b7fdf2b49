#pragma once
#include <string>
#include <vector>

namespace bg {

struct StackFrame {
    std::string symbol;  // demangled, e.g. "bg::Engine::Step(double)"; empty when unknown
    std::string file;    // empty when not available
    int line = 0;        // 0 when not available
};

// The calling thread's frames, innermost first, without this function's own frame. `skip` frames are
// dropped first; `depth` 0 means all.
std::vector<StackFrame> CaptureStack(int skip = 0, int depth = 0);

// One line per frame: "symbol (at file:line)".
std::string FormatStack(const std::vector<StackFrame>& frames);

}  // namespace bg
