#pragma once
// A component's reference to a widget of its own object tree, written in templates as a path from
// its object: child names joined by '/', ".." for the parent, "" for none. When the path leads
// nowhere, the first object of that name below (depth-first, its own object included) is taken, so
// templates may regroup widgets without breaking their owners. Declared with a default path:
//
//   class DlgExample : public DlgBase {          // DlgBase is a WidgetOwner
//       WidgetRef<Text> m_textTitle{this, "Title"};
//
// and resolved on first use. WidgetOwner::MissingWidgets() names the references that find nothing,
// so that a test can check every template against the classes that use it.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/TypeName.h"

namespace bg {

class WidgetRefBase;

// Finds a scene object by the rules above; none for an empty path.
SceneObject* FindWidget(SceneObject& from, std::string_view path);

class WidgetOwner {
public:
    WidgetOwner() = default;
    WidgetOwner(const WidgetOwner&) = delete;
    WidgetOwner& operator=(const WidgetOwner&) = delete;
    virtual ~WidgetOwner() = default;

    // "Title (Text)" for each reference with a path that finds no such widget.
    std::vector<std::string> MissingWidgets() const;

private:
    friend class WidgetRefBase;
    std::vector<WidgetRefBase*> m_refs;
};

class WidgetRefBase {
public:
    const std::string& path() const { return m_path; }
    void setPath(std::string path);

protected:
    WidgetRefBase() = default;
    WidgetRefBase(WidgetOwner* owner, std::string path);
    WidgetRefBase(const WidgetRefBase&) = delete;
    WidgetRefBase& operator=(const WidgetRefBase&) = delete;
    ~WidgetRefBase() = default;

    // The object the path leads to, or none.
    SceneObject* Lookup() const;
    // Logs once that the path finds no widget.
    void ReportMissing() const;
    virtual bool Resolves() const = 0;
    virtual void Forget() = 0;
    virtual std::string typeName() const = 0;

    WidgetOwner* m_owner = nullptr;
    std::string m_path;
    mutable bool m_looked = false;  // looked up since the path was set

    friend class WidgetOwner;
};

template <typename T>
class WidgetRef final : public WidgetRefBase {
public:
    WidgetRef() = default;
    WidgetRef(WidgetOwner* owner, std::string path) : WidgetRefBase(owner, std::move(path)) {}

    // The widget, or none when the path finds none (an error line names it once).
    T* get() const {
        if (T* t = m_target.get()) return t;
        if (m_looked) return nullptr;
        m_looked = true;
        m_target = Find();
        if (!m_target) ReportMissing();
        return m_target.get();
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Points it at a widget chosen by code.
    void set(T* target) {
        m_target = target;
        m_looked = true;
    }

private:
    T* Find() const {
        SceneObject* go = Lookup();
        if constexpr (std::is_same_v<T, SceneObject>) {
            return go;
        } else {
            return go ? go->GetComponent<T>() : nullptr;
        }
    }
    bool Resolves() const override { return m_path.empty() || Find() != nullptr; }
    std::string typeName() const override { return TypeName<T>(); }
    void Forget() override { m_target.reset(); }

    mutable Ref<T> m_target;
};

// Templates write a reference as its path.
void from_json(const nlohmann::json& j, WidgetRefBase& ref);

}  // namespace bg
