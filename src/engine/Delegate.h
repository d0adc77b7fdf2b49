#pragma once
// Listeners that can be compared (same object and method, or same function) and that know whether the
// object they are bound to is still alive, plus an ordered list of them (`Event`).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace bg {

namespace detail {
inline uint64_t NextDelegateId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}
template <typename T>
std::shared_ptr<LifeToken> LifeOf(const T* obj) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return obj ? static_cast<const Object*>(obj)->lifeToken() : nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <typename Sig>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A static function: never empty, equal to another delegate of the same function.
    Delegate(R (*fn)(Args...)) : m_kind(fn ? Kind::Static : Kind::None) {
        if (!fn) return;
        m_fn = fn;
        StoreKey(fn);
    }

    // An instance method: empty once `obj` is absent or destroyed.
    template <typename T>
    Delegate(T* obj, R (T::*method)(Args...))
        : m_kind(Kind::Method), m_target(obj), m_life(detail::LifeOf(obj)) {
        if (obj) m_fn = [obj, method](Args... a) -> R { return (obj->*method)(std::forward<Args>(a)...); };
        StoreKey(method);
    }
    template <typename T>
    Delegate(const T* obj, R (T::*method)(Args...) const)
        : m_kind(Kind::Method), m_target(obj), m_life(detail::LifeOf(obj)) {
        if (obj) m_fn = [obj, method](Args... a) -> R { return (obj->*method)(std::forward<Args>(a)...); };
        StoreKey(method);
    }

    // A closure owned by `owner`: empty once the owner is destroyed; equal only to its own copies.
    template <typename T, typename F>
    static Delegate Bound(const T* owner, F fn) {
        Delegate d;
        d.m_kind = Kind::Method;
        d.m_target = owner;
        d.m_life = detail::LifeOf(owner);
        d.m_fn = std::move(fn);
        d.StoreKey(detail::NextDelegateId());
        return d;
    }
    // A free closure: never empty; equal only to its own copies.
    template <typename F>
    static Delegate Lambda(F fn) {
        Delegate d;
        d.m_kind = Kind::Static;
        d.m_fn = std::move(fn);
        d.StoreKey(detail::NextDelegateId());
        return d;
    }

    bool IsStatic() const { return m_kind == Kind::Static; }
    // No function, or bound to an object that is absent or destroyed.
    bool IsEmpty() const {
        if (m_kind == Kind::None || !m_fn) return true;
        if (m_kind == Kind::Static) return false;
        return !m_target || (m_life && !m_life->alive);
    }
    const void* target() const { return m_target; }

    R operator()(Args... args) const { return m_fn(std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.m_kind == b.m_kind && a.m_target == b.m_target && a.m_keySize == b.m_keySize &&
               std::memcmp(a.m_key.data(), b.m_key.data(), a.m_keySize) == 0;
    }

private:
    enum class Kind { None, Static, Method };

    template <typename K>
    void StoreKey(const K& key) {
        static_assert(sizeof(K) <= sizeof(m_key));
        m_key.fill(0);
        std::memcpy(m_key.data(), &key, sizeof(K));
        m_keySize = sizeof(K);
    }

    Kind m_kind = Kind::None;
    const void* m_target = nullptr;
    std::shared_ptr<LifeToken> m_life;
    std::function<R(Args...)> m_fn;
    std::array<unsigned char, 2 * sizeof(void*)> m_key{};
    size_t m_keySize = 0;
};

// An ordered list of listeners. Invoking walks a copy, so listeners may add or remove during it.
template <typename... Args>
class Event {
public:
    using Listener = Delegate<void(Args...)>;

    void Add(Listener d) { m_list.push_back(std::move(d)); }
    // Removes the last occurrence, as a multicast chain does.
    bool Remove(const Listener& d) {
        for (auto it = m_list.rbegin(); it != m_list.rend(); ++it) {
            if (*it == d) {
                m_list.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Listener d) {
        Add(std::move(d));
        return *this;
    }
    Event& operator-=(const Listener& d) {
        Remove(d);
        return *this;
    }
    bool Contains(const Listener& d) const {
        return std::find(m_list.begin(), m_list.end(), d) != m_list.end();
    }
    void Clear() { m_list.clear(); }
    // Drops listeners whose object is gone.
    void Prune() {
        std::erase_if(m_list, [](const Listener& d) { return d.IsEmpty(); });
    }
    size_t size() const { return m_list.size(); }
    bool empty() const { return m_list.empty(); }
    const std::vector<Listener>& listeners() const { return m_list; }

    void Invoke(Args... args) const {
        const auto copy = m_list;
        for (const auto& d : copy) {
            if (!d.IsEmpty()) d(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<Listener> m_list;
};

}  // namespace bg
