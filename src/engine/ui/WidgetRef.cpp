/*
 * Turns a path into a scene object: the path is walked part by part from the owner's object, and
 * if that leads nowhere the whole string is searched as a name through the subtree. A reference
 * made with an owner puts its own address in the owner's list, so MissingWidgets can make it
 * resolve anew. setPath drops the cached target, so the next get() looks again.
 */
#include "engine/ui/WidgetRef.h"

#include "engine/Log.h"

namespace bg {
namespace {

SceneObject* FindByName(SceneObject& node, std::string_view name) {
    if (node.name() == name) return &node;
    for (Transform* child : node.transform().children())
        if (SceneObject* found = FindByName(child->gameObject(), name)) return found;
    return nullptr;
}

SceneObject* FollowPath(SceneObject& from, std::string_view path) {
    Transform* node = &from.transform();
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // For "Panel/Title" the first round takes "Panel" and leaves "Title"; the last part leaves
        // an empty path, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part == "..")
            node = node->parent();
        else if (part != ".")
            node = node->Find(part);
    }
    return node ? &node->gameObject() : nullptr;
}

}  // namespace

SceneObject* FindWidget(SceneObject& from, std::string_view path) {
    if (path.empty()) return nullptr;
    if (SceneObject* found = FollowPath(from, path)) return found;
    // The path is compared as one name, so "Title" is found at any depth below.
    return FindByName(from, path);
}

std::vector<std::string> WidgetOwner::MissingWidgets() const {
    std::vector<std::string> missing;
    for (const WidgetRefBase* ref : m_refs)
        if (!ref->Resolves()) missing.push_back(ref->path() + " (" + ref->typeName() + ")");
    return missing;
}

WidgetRefBase::WidgetRefBase(WidgetOwner* owner, std::string path) : m_owner(owner), m_path(std::move(path)) {
    if (m_owner) m_owner->m_refs.push_back(this);
}

void WidgetRefBase::setPath(std::string path) {
    m_path = std::move(path);
    m_looked = false;
    Forget();
}

SceneObject* WidgetRefBase::Lookup() const {
    // WidgetOwner has no scene object itself; an owner that is null or no Component therefore
    // finds nothing.
    auto* self = dynamic_cast<Component*>(m_owner);
    if (!self || m_path.empty()) return nullptr;
    return FindWidget(self->gameObject(), m_path);
}

void WidgetRefBase::ReportMissing() const {
    auto* self = dynamic_cast<Component*>(m_owner);
    if (self && !m_path.empty())
        Log::Error("WidgetRef error: no {} \"{}\" at or below \"{}\".", typeName(), m_path,
                   self->gameObject().name());
}

void from_json(const nlohmann::json& j, WidgetRefBase& ref) {
    ref.setPath(j.get<std::string>());
}

}  // namespace bg
