#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace bg {

class SceneObject;

// Position, rotation and scale relative to the parent. World values are composed on demand and kept
// until this transform or one above it changes.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return m_owner; }

    const Vector3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vector3& p) {
        m_localPosition = p;
        Changed();
    }
    const Quaternion& localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quaternion& q) {
        m_localRotation = q;
        Changed();
    }
    const Vector3& localScale() const { return m_localScale; }
    void setLocalScale(const Vector3& s) {
        m_localScale = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::Euler(e.x, e.y, e.z)); }

    Vector3 position() const;
    void setPosition(const Vector3& world);
    Quaternion rotation() const;
    void setRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e.x, e.y, e.z)); }
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    void Translate(const Vector3& worldDelta) { setPosition(position() + worldDelta); }
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    Transform* parent() const { return m_parent; }
    // Keeps the world position, rotation and scale unless `worldPositionStays` is false. A parent that
    // is this transform or one of its descendants is refused.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    size_t childCount() const { return m_children.size(); }
    Transform* GetChild(size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    const std::vector<Transform*>& children() const { return m_children; }
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Sibling order is the draw order of interface elements.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class SceneObject;
    friend class Engine;
    void DetachChild(Transform* child);
    // Marks a change of this transform's own values or parent: the world values kept here and below
    // are stale once they were made before it. Nothing below is touched, so a change costs the same
    // for a transform with many descendants.
    void Changed() { m_changedAt = ++s_changeClock; }
    void EnsureWorld() const;
    void UpdateWorld() const;

    // What reading a world position touches comes first, in one cache line.
    SceneObject& m_owner;
    Transform* m_parent = nullptr;
    static inline thread_local uint64_t s_changeClock = 0;
    uint64_t m_changedAt = ++s_changeClock;
    mutable uint64_t m_worldMadeAt = 0;  // the change clock when the world values were made
    mutable Vector3 m_worldPosition;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{0, 0, 0, 1};
    mutable Quaternion m_worldRotation;
    Vector3 m_localScale{1, 1, 1};
    mutable Vector3 m_worldScale;
    std::vector<Transform*> m_children;
};

}  // namespace bg
