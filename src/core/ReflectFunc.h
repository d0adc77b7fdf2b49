#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/Delegate.h"

namespace bg {

// Attributes on a class are a static `Attributes()` returning a tuple, own ones first:
//   static auto Attributes() { return std::tuple_cat(std::make_tuple(TemplatePathAttribute{"Prefab/X"}),
//                                                    Base::Attributes()); }
// A class without its own inherits its base's through name lookup.
template <typename C>
concept HasAttributes = requires {
    C::Attributes();
};

class ReflectFunc {
public:
    template <typename Sig>
    static bool IsDelegateEmpty(const Delegate<Sig>* pDelegate) {
        return !pDelegate || pDelegate->IsEmpty();
    }

    // The same listeners in order without the empty ones; none when nothing remains.
    template <typename... Args>
    static std::optional<Event<Args...>> ClearInvalidDelegate(const Event<Args...>& delegateOld) {
        Event<Args...> cleaned;
        for (const auto& d : delegateOld.listeners())
            if (!d.IsEmpty()) cleaned.Add(d);
        if (cleaned.empty()) return std::nullopt;
        return cleaned;
    }

    // The first attribute of exactly type A on class C, or none.
    template <typename A, typename C>
    static std::optional<A> GetAttribute() {
        if constexpr (HasAttributes<C>) {
            return FirstOfType<A>(C::Attributes());
        } else {
            return std::nullopt;
        }
    }

    // One line per frame with a known function: "{0} {1}:{2}(at {3}:{4})\n".
    static std::string GetStackTrace(int skipFrame, int nDepth);

private:
    template <typename A, typename Tuple>
    static std::optional<A> FirstOfType(const Tuple& tuple) {
        std::optional<A> found;
        std::apply(
            [&found](const auto&... attr) {
                auto take = [&found](const auto& a) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(a)>, A>) {
                        if (!found) found = a;
                    }
                };
                (take(attr), ...);
            },
            tuple);
        return found;
    }
};

}  // namespace bg
