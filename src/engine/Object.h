#pragma once
// Every engine object carries a liveness token that outlives it, so that weak references (`Ref<T>`),
// listeners and host-side records can tell a destroyed object from a live one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/Slab.h"

namespace bg {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Every engine object, whatever its class, lives in the engine's slabs, starting on a cache line:
    // the engine's part of a component (what a hook walk reads) and its own first members share one.
    // The destructor is virtual, so a delete hands back the size of the class that was made.
    static void* operator new(size_t size) { return SlabAllocate(size, SlabStart::Line); }
    static void operator delete(void* p, size_t size) noexcept { SlabFree(p, size, SlabStart::Line); }
    static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
    // Unsized: not every compiler declares the sized forms of the global operators.
    static void operator delete(void* p, size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

    // False once the object has been destroyed (also while its destruction hooks run).
    bool IsAlive() const { return m_life->alive; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return m_life; }
    uint64_t GetInstanceID() const { return m_id; }

private:
    friend class Engine;
    void MarkDead() { m_life->alive = false; }

    std::shared_ptr<LifeToken> m_life;
    uint64_t m_id;
};

// A weak reference to an engine object: reads as none once the object is destroyed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p) {
        if (p) m_life = static_cast<const Object*>(p)->lifeToken();
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : m_ptr(other.m_ptr), m_life(other.m_life) {}

    T* get() const { return m_life && m_life->alive ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Referred to an object once, and that object is gone.
    bool IsDestroyed() const { return m_life && !m_life->alive; }
    // The address it was made from, even after destruction; for identity only, never dereference.
    const T* address() const { return m_ptr; }
    void reset() {
        m_ptr = nullptr;
        m_life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <typename U>
    friend class Ref;
    T* m_ptr = nullptr;
    std::shared_ptr<LifeToken> m_life;
};

}  // namespace bg
