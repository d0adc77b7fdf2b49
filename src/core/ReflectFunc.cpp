/*
 * Turns captured stack frames into lines of text. Each symbol is cut twice: at the parameter list,
 * then at the last "::" before it, which parts the declaring type from the name. Both scans track
 * nesting depth, so that brackets and separators inside template arguments do not count.
 */
#include "core/ReflectFunc.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "engine/Log.h"
#include "engine/StackTrace.h"

namespace bg {
namespace {

struct SymbolParts {
    std::string returnType;     // unknown for demangled C++ names: the signature up to its first blank
    std::string declaringType;  // "bg::Engine"
    std::string signature;      // "Step(double)"
};

// Position of the parameter list's "(" at nesting depth 0, skipping "(anonymous namespace)".
size_t ParameterListStart(std::string_view s) {
    int angle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        if (c == '(' && angle == 0) {
            constexpr std::string_view anon = "(anonymous namespace)";
            if (s.substr(i, anon.size()) == anon) {
                // Lands on the closing parenthesis; the loop's own step then moves past it.
                i += anon.size() - 1;
                continue;
            }
            return i;
        }
    }
    return std::string_view::npos;
}

size_t LastScopeSeparator(std::string_view qualified) {
    int angle = 0, paren = 0;
    size_t last = std::string_view::npos;
    for (size_t i = 0; i + 1 < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<') ++angle;
        if (c == '>' && angle > 0) --angle;
        if (c == '(') ++paren;
        if (c == ')' && paren > 0) --paren;
        // "Pool<std::string>::Get" is cut before "Get": the "::" inside the angle brackets is at
        // depth 1.
        if (c == ':' && qualified[i + 1] == ':' && angle == 0 && paren == 0) last = i;
    }
    return last;
}

// "bg::Engine::Step(double)" has its "(" at 16 and its last "::" at 10, so the signature starts at
// 12. Without a "::" the declaring type stays empty and the signature is the whole symbol.
SymbolParts SplitSymbol(std::string_view symbol) {
    SymbolParts parts;
    const size_t paren = ParameterListStart(symbol);
    const std::string_view qualified = symbol.substr(0, paren);
    const size_t sep = LastScopeSeparator(qualified);
    const size_t nameStart = sep == std::string_view::npos ? 0 : sep + 2;
    if (sep != std::string_view::npos) parts.declaringType = std::string(qualified.substr(0, sep));
    parts.signature = std::string(symbol.substr(nameStart));
    parts.returnType = parts.signature.substr(0, parts.signature.find(' '));
    return parts;
}

}  // namespace

std::string ReflectFunc::GetStackTrace(int skipFrame, int nDepth) {
    std::string text;
    // A std::exception is logged, and the lines gathered before it are still returned.
    try {
        for (const StackFrame& frame : CaptureStack(skipFrame + 1, nDepth)) {
            if (frame.symbol.empty()) continue;
            const SymbolParts p = SplitSymbol(frame.symbol);
            std::string file = frame.file;
            std::replace(file.begin(), file.end(), '\\', '/');
            text += fmt::format("{0} {1}:{2}(at {3}:{4})\n", p.returnType, p.declaringType, p.signature, file,
                                frame.line);
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    return text;
}

}  // namespace bg
