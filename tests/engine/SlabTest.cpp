/*
 * Checks how the memory of engine objects is reused and laid out: a freed place goes to the next
 * object of the same size, old references do not take the newcomer for the one they knew,
 * destructors find their owner intact, and alignment holds for many objects. Expectations about
 * addresses apply only when kSlotsReused is true; the rest hold in a sanitizer build too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Engine.h"

namespace bg {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlotsReused = false;  // the sanitizer's build gives every object its own allocation
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer with a macro, Clang through __has_feature. The inner condition has
// its own line because a compiler without __has_feature could not parse it.
constexpr bool kSlotsReused = false;
#else
constexpr bool kSlotsReused = true;
#endif
#else
constexpr bool kSlotsReused = true;
#endif

// Counts its destructions through a member that is itself destroyed with it.
template <size_t Bytes>
class Sized : public Component {
public:
    explicit Sized(std::shared_ptr<int> destroyed = nullptr) : m_destroyed(std::move(destroyed)) {}
    ~Sized() override {
        // Members outlive the destructor's body, so the counter is still valid here. With a null
        // pointer nothing is counted.
        if (m_destroyed) ++*m_destroyed;
    }
    // Zeroed at construction, which lets a test see whether a reused place still holds old bytes.
    uint8_t payload[Bytes] = {};

private:
    std::shared_ptr<int> m_destroyed;
};

// Reads its object's name and transform while it is destroyed.
class ReadsOwnerWhenDestroyed : public Component {
public:
    explicit ReadsOwnerWhenDestroyed(std::string* seen) : m_seen(seen) {}
    // Works only if the owner, its name and its transform are all still alive at this point.
    ~ReadsOwnerWhenDestroyed() override {
        *m_seen = gameObject().name() + " at " + std::to_string(transform().localPosition().x);
    }

private:
    std::string* m_seen;
};

class alignas(64) Aligned : public Component {
public:
    uint8_t payload[8] = {};
};

TEST(Slab, FreedSlotGoesToTheNextObjectOfItsSizeAndOldReferencesStayNone) {
    test::TestWorld world;
    SceneObject* obj = SceneObject::Create("holder");
    auto destroyed = std::make_shared<int>(0);
    auto* first = obj->AddComponent<Sized<40>>(destroyed);
    // Leaves a mark in the memory, which the second object must not inherit.
    first->payload[0] = 7;
    Ref<Sized<40>> firstRef(first);
    // Kept for comparison alone, since the object behind it is about to go.
    const void* firstSlot = first;
    Engine::Instance().DestroyImmediate(first);
    EXPECT_EQ(*destroyed, 1);
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(firstRef.IsDestroyed());

    // Another size does not take the slot; the same size does, made fresh.
    auto* other = obj->AddComponent<Sized<200>>();
    auto* second = obj->AddComponent<Sized<40>>(destroyed);
    if (kSlotsReused) {
        EXPECT_NE(static_cast<const void*>(other), firstSlot);
        EXPECT_EQ(static_cast<const void*>(second), firstSlot);
    }
    EXPECT_EQ(second->payload[0], 0);
    EXPECT_TRUE(second->IsAlive());
    EXPECT_FALSE(firstRef) << "a reference to the freed object must not read the new one in its slot";
    EXPECT_EQ(Ref<Sized<40>>(second).get(), second);
    EXPECT_EQ(obj->GetComponent<Sized<40>>(), second);

    // Raises the count from 1 to 2 through the second object. The larger component was given no
    // counter and adds nothing.
    Engine::Instance().DestroyImmediate(obj);
    EXPECT_EQ(*destroyed, 2);
}

TEST(Slab, ComponentsAreDestroyedWhileTheirObjectIsWhole) {
    test::TestWorld world;
    std::string seen;
    SceneObject* obj = SceneObject::Create("an object with a name too long to fit in place");
    // The 3 appears as 3.000000 in the expected text, because std::to_string prints six decimals.
    obj->transform().setLocalPosition({3, 0, 0});
    obj->AddComponent<ReadsOwnerWhenDestroyed>(&seen);
    Engine::Instance().DestroyImmediate(obj);
    EXPECT_EQ(seen, "an object with a name too long to fit in place at 3.000000");
}

TEST(Slab, ObjectsKeepTheirAlignmentAndManyLiveSideBySide) {
    test::TestWorld world;
    SceneObject* obj = SceneObject::Create("holder");
    auto* aligned = obj->AddComponent<Aligned>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    if (kSlotsReused) {  // a hook walk reads a component's engine part in one cache line
        EXPECT_EQ(reinterpret_cast<uintptr_t>(obj) % 64, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(obj->AddComponent<Sized<8>>()) % 64, 0u);
    }

    // More than one chunk of objects, each of them distinct and intact.
    constexpr int kCount = 20000;
    std::vector<Sized<120>*> made;
    for (int i = 0; i < kCount; ++i) {
        auto* c = SceneObject::Create("o")->AddComponent<Sized<120>>();
        // Marks the first and last byte with values that differ between neighbours. For i = 100
        // they are 100 and 44, as 300 wraps at 256.
        c->payload[0] = static_cast<uint8_t>(i);
        c->payload[119] = static_cast<uint8_t>(i * 3);
        made.push_back(c);
    }
    // Runs after all are made, so an object that overlapped another would have spoilt its marks by
    // now.
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(made[i]->payload[0], static_cast<uint8_t>(i));
        ASSERT_EQ(made[i]->payload[119], static_cast<uint8_t>(i * 3));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(made[i]) % alignof(std::max_align_t), 0u);
    }
    // Runs one frame with all of them alive.
    world.StepFrames(1);
}

}  // namespace
}  // namespace bg
