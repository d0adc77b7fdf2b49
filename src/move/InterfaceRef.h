#pragma once
#include <memory>

#include "engine/Object.h"

namespace bg {

// A pointer to an interface that reads as none once the engine object implementing it is destroyed.
// Objects outside the engine (plain test maps) are taken as they are.
template <typename I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(I* p) : m_ptr(p) {
        if (const auto* o = dynamic_cast<const Object*>(p)) m_life = o->lifeToken();
    }

    I* get() const { return m_life && !m_life->alive ? nullptr : m_ptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* m_ptr = nullptr;
    std::shared_ptr<LifeToken> m_life;
};

}  // namespace bg
