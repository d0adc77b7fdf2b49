#include "engine/Object.h"

#include <atomic>

namespace bg {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : m_life(std::make_shared<LifeToken>()), m_id(g_nextInstanceId.fetch_add(1)) {}

Object::~Object() {
    m_life->alive = false;
}

}  // namespace bg
