// Every dialog class has a template that carries the class and every widget its classes bind; the
// other interface templates bind theirs too; and a template that lacks a bound widget is caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

// A dialog that binds a single widget, for BrokenDialogTest to load from a template without it. It
// is registered so that the template's JSON can name it as a component type.
class DlgNeedsTitle : public DlgBase {
    BG_COMPONENT(DlgNeedsTitle)
    WidgetRef<Text> m_textTitle{this, "Title"};
};
BG_REGISTER_COMPONENT(DlgNeedsTitle, DlgBase)

namespace {

// "Title (Text)" for each widget some component of the tree looks for in vain.
std::vector<std::string> MissingWidgetsIn(SceneObject& root) {
    std::vector<std::string> missing;
    for (Component* c : root.GetComponentsInChildren<Component>(true))
        if (const auto* owner = dynamic_cast<const WidgetOwner*>(c))
            for (const std::string& m : owner->MissingWidgets())
                missing.push_back(c->gameObject().name() + ": " + m);
    return missing;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

class AllDialogsTest : public ::testing::Test {
protected:
    // Members are built in this order, so the engine is running before the canvas is created in
    // it.
    test::TestWorld world;
    Canvas* canvas = Canvas::Create("MainCanvas");
};

TEST_F(AllDialogsTest, EveryDialogClassHasATemplateWithItsClassAndEveryBoundWidget) {
    // With an empty catalogue the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(DialogCatalog::All().empty());
    for (const DialogClass& d : DialogCatalog::All()) {
        // Adds the dialog's name to each failure in this round, including those whose own message
        // does not give it.
        SCOPED_TRACE(d.name);
        ASSERT_FALSE(d.templatePath.empty()) << "no TemplatePathAttribute";
        auto tmpl = Resources::LoadTemplate(d.templatePath);
        ASSERT_TRUE(tmpl) << d.templatePath;
        SceneObject* go = Instantiate(*tmpl, &canvas->transform());
        bool carries = false;
        // Looks only at the components of the root itself, so a dialog class sitting on a child
        // does not count. The missing widgets, by contrast, are gathered from the whole tree.
        for (const auto& c : go->components())
            carries = carries || d.isInstance(*c);
        EXPECT_TRUE(carries) << "the template's root has no " << d.name;
        EXPECT_TRUE(go->GetComponent<RectTransform>()) << "a dialog is a rectangle";
        const auto missing = MissingWidgetsIn(*go);
        EXPECT_TRUE(missing.empty()) << Joined(missing);
        // Removed at once, so that instances do not pile up on the shared canvas from one round to
        // the next.
        world.engine().DestroyImmediate(go);
    }
}

TEST_F(AllDialogsTest, EveryInterfaceTemplateBindsItsWidgets) {
    // Toast is listed by hand because the search below covers only UIPrefabs; without that folder
    // it is the one template checked.
    std::vector<std::string> paths = {"Toast"};
    const std::filesystem::path folder = std::filesystem::path(Platform::AssetsPath()) / "UIPrefabs";
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".json")
                paths.push_back(std::filesystem::relative(entry.path(), Platform::AssetsPath())
                                    .replace_extension()
                                    .string());
    for (const std::string& path : paths) {
        auto tmpl = Resources::LoadTemplate(path);
        ASSERT_TRUE(tmpl) << path;
        SceneObject* go = Instantiate(*tmpl, &canvas->transform());
        const auto missing = MissingWidgetsIn(*go);
        EXPECT_TRUE(missing.empty()) << path << "\n" << Joined(missing);
        world.engine().DestroyImmediate(go);
    }
}

class BrokenDialogTest : public test::DialogFixture {};

TEST_F(BrokenDialogTest, AWidgetMissingFromATemplateIsNamed) {
    // The template carries the dialog class but no Title, so loading and instantiating succeed and
    // the gap shows only when the widgets are looked for.
    WriteTemplate("UIPrefabs/DlgNeedsTitle", DialogJson("DlgNeedsTitle", R"({"type": "DlgNeedsTitle"})"));
    auto tmpl = Resources::LoadTemplate("UIPrefabs/DlgNeedsTitle");
    ASSERT_TRUE(tmpl);
    SceneObject* go = Instantiate(*tmpl, &canvas->transform());
    // The entry joins the object that carries the component, the widget's name and the type it
    // must have.
    EXPECT_EQ(MissingWidgetsIn(*go), std::vector<std::string>{"DlgNeedsTitle: Title (Text)"});
    // Found under another group, by name, it binds again.
    SceneObject* title = SceneObject::Create("Title", go->transform().Find("Panel"));
    title->AddComponent<RectTransform>();
    title->AddComponent<Text>();
    // The same instance is asked again without being rebuilt, so the answer has to reflect the
    // tree as it is now and not the earlier failed search.
    EXPECT_TRUE(MissingWidgetsIn(*go).empty());
}

}  // namespace
}  // namespace bg
