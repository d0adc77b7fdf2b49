/*
 * Keeps a tree of transforms whose world values are composed lazily from the local ones. Setters
 * write local values and stamp the transform with a rising change clock; a world getter walks up
 * to the root and recomputes when a stamp on the way is newer than its kept result. World setters
 * convert through the parent and end in the local setters, so they stamp too. Reparenting and
 * sibling moves edit the parent's child list.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <iterator>

#include "engine/SceneObject.h"

namespace bg {
namespace {
// A zero axis gives 0 instead of infinity, so a flattened parent yields finite local values,
// though the position along that axis is lost.
Vector3 SafeInverseScale(const Vector3& s) {
    auto inv = [](float v) { return v == 0.f ? 0.f : 1.f / v; };
    return Vector3(inv(s.x), inv(s.y), inv(s.z));
}
}  // namespace

// Example: world values made at clock 5 are stale once a grandparent is stamped 7, although
// nothing was written here. A new transform starts stale, as its first stamp is at least 1 and
// m_worldMadeAt is 0.
void Transform::EnsureWorld() const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t->m_changedAt > m_worldMadeAt) return UpdateWorld();
}

// The same operations in the same order as composing each value through the parents every time,
// so a kept value is bit for bit the composed one.
void Transform::UpdateWorld() const {
    if (!m_parent) {
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    } else {
        const Transform& p = *m_parent;
        // The parent must be current before its kept values are read below.
        p.EnsureWorld();
        m_worldPosition =
            p.m_worldPosition + p.m_worldRotation * Vector3::Scale(p.m_worldScale, m_localPosition);
        m_worldRotation = p.m_worldRotation * m_localRotation;
        m_worldScale = Vector3::Scale(p.m_worldScale, m_localScale);
    }
    // Stamps with the clock's present value, so any later change gets a higher number and shows as
    // newer.
    m_worldMadeAt = s_changeClock;
}

Vector3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    EnsureWorld();
    return m_worldPosition;
}

void Transform::setPosition(const Vector3& world) {
    setLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    if (!m_parent) return m_localRotation;
    EnsureWorld();
    return m_worldRotation;
}

void Transform::setRotation(const Quaternion& world) {
    // Solves world = parent * local for the local rotation; the inverse has to stand on the left.
    setLocalRotation(m_parent ? Quaternion::Inverse(m_parent->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
    if (!m_parent) return m_localScale;
    EnsureWorld();
    return m_worldScale;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint in reverse order: translation, rotation, then scale. With an unrotated
    // parent at x 10 and scale 2, world x 14 becomes local x 2.
    return Vector3::Scale(SafeInverseScale(lossyScale()),
                          Quaternion::Inverse(rotation()) * (world - position()));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - position();
    // A target nearer than about 0.00001 units gives no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-10f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return true;
    // Refusing this transform and its descendants keeps the tree free of cycles, on which the
    // walks up to the root would not end.
    if (parent && parent->IsChildOf(*this)) return false;
    // World values and the active state must be read before the links change, as both depend on
    // the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = m_owner.activeInHierarchy();
    if (m_parent) m_parent->DetachChild(this);
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    // Needed for the case without worldPositionStays, where no setter runs to mark the world
    // values stale.
    Changed();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        setLocalScale(m_parent ? Vector3::Scale(worldScale, SafeInverseScale(m_parent->lossyScale()))
                               : worldScale);
    }
    m_owner.OnHierarchyActiveChanged(wasActive);
    return true;
}

void Transform::DetachChild(Transform* child) {
    // A child is listed once; the ones made last (bombs, fire) go soonest, so look from the back and
    // move only what follows it.
    auto it = std::find(m_children.rbegin(), m_children.rend(), child);
    // A reverse iterator's base() is one element further on, hence the step: for B in [A, B, C],
    // it.base() is C and std::next(it).base() is B.
    if (it != m_children.rend()) m_children.erase(std::next(it).base());
}

// An empty path returns this transform. Among children of equal name the first one is taken, and a
// failure deeper down does not go back to try the next.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : node->m_children) {
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& sib = m_parent->m_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    // Removal comes first, so the index counts places among the other siblings: moving A to 1 in
    // [A, B, C] gives [B, A, C].
    std::erase(sib, this);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size is one past the last place once this child is taken out; SetSiblingIndex clamps it.
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

}  // namespace bg
