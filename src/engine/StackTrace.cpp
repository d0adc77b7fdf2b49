/*
 * Captures the calling thread's stack as demangled function names and turns such a list into text.
 * CaptureStack takes raw addresses from backtrace() and asks dladdr for the symbol at each. A
 * frame without a symbol is kept with an empty name and counts towards the depth, but FormatStack
 * leaves it out.
 */
#include "engine/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <fmt/format.h>
#include <cstdlib>

namespace bg {
namespace {

std::string Demangle(const char* name) {
    if (!name) return {};
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // A name that is not a mangled C++ one, such as a plain C function's, comes back unchanged.
    if (status != 0 || !out) return name;
    std::string result(out);
    // __cxa_demangle allocates its result with malloc, so it is released with free.
    std::free(out);
    return result;
}

}  // namespace

std::vector<StackFrame> CaptureStack(int skip, int depth) {
    constexpr int kMaxFrames = 128;
    void* addresses[kMaxFrames];
    const int count = backtrace(addresses, kMaxFrames);
    std::vector<StackFrame> frames;
    // Start after this function's own frame. It is usually the first, but a sanitizer that wraps
    // backtrace() adds frames of its own in front of it.
    int own = 0;
    for (int i = 0; i < count && i < 4; ++i) {
        Dl_info info{};
        if (dladdr(addresses[i], &info) && info.dli_saddr == reinterpret_cast<void*>(&CaptureStack)) {
            own = i;
            break;
        }
    }
    // With own 0 and skip 2 this is 3: CaptureStack and its two nearest callers are left out. A
    // negative skip counts as 0.
    const int first = own + 1 + (skip > 0 ? skip : 0);
    for (int i = first; i < count; ++i) {
        if (depth > 0 && static_cast<int>(frames.size()) >= depth) break;
        StackFrame frame;
        Dl_info info{};
        if (dladdr(addresses[i], &info) && info.dli_sname) frame.symbol = Demangle(info.dli_sname);
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::string FormatStack(const std::vector<StackFrame>& frames) {
    std::string text;
    for (const auto& f : frames) {
        if (f.symbol.empty()) continue;
        text += fmt::format("{} (at {}:{})\n", f.symbol, f.file, f.line);
    }
    return text;
}

}  // namespace bg
