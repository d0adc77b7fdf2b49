// Every button and toggle of every template under assets/ clicks: the walk fails for a new template
// whose control lacks UIClickSound (add {"type": "UIClickSound"} beside its Button or Toggle). And a
// click on a real template's controls plays "Click" once, a control that is not interactable stays
// silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "UiInput.h"
#include "audio/GameAudio.h"
#include "audio/SoundEffectMgr.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace bg {
namespace {

bool HasType(const nlohmann::json& components, const std::string& type) {
    for (const auto& c : components)
        if (c.is_object() && c.value("type", "") == type) return true;
    return false;
}

// "file: Root/Child" for each control without the click, and for each click on no control (it would
// take clicks meant for the objects under it).
void Walk(const nlohmann::json& node, const std::string& file, const std::string& path,
          std::vector<std::string>& problems, int& controls) {
    if (!node.is_object()) return;
    const std::string here = path + node.value("name", "?");
    if (const auto it = node.find("components"); it != node.end() && it->is_array()) {
        const bool control = HasType(*it, "Button") || HasType(*it, "Toggle");
        const bool clicks = HasType(*it, "UIClickSound");
        controls += control;
        if (control && !clicks) problems.push_back(file + ": " + here + " has no UIClickSound");
        if (clicks && !control) problems.push_back(file + ": " + here + " has UIClickSound on no control");
    }
    if (const auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& child : *it)
            Walk(child, file, here + "/", problems, controls);
}

TEST(UIClickSoundTest, EveryButtonAndToggleOfEveryTemplateCarriesIt) {
    const std::filesystem::path assets = BLASTGRID_DEFAULT_ASSETS;
    std::vector<std::string> problems;
    int controls = 0, templates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const auto json = nlohmann::json::parse(in, nullptr, false);
        if (!json.is_object() || !json.contains("components")) continue;  // maps, settings
        ++templates;
        Walk(json, std::filesystem::relative(entry.path(), assets).string(), "", problems, controls);
    }
    EXPECT_GT(templates, 20);
    EXPECT_GT(controls, 30) << "the walk found the dialogs' buttons";
    std::string all;
    for (const auto& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

class UIClickSoundClickTest : public ::testing::Test {
protected:
    UIClickSoundClickTest() {
        Screen::SetSize(1920, 1080);
        GameAudio::CreateScene(true);
    }
    SceneObject* Show(const std::string& path) {
        auto tmpl = Resources::LoadTemplate(path);
        EXPECT_TRUE(tmpl) << path;
        SceneObject* go = tmpl ? Instantiate(*tmpl, &canvas->transform()) : nullptr;
        world.StepFrames(1);
        return go;
    }
    void ClickOn(const Component& widget) {
        const auto corners = RectTransformUtility::ScreenCorners(*widget.GetComponent<RectTransform>());
        input.Click((corners[0] + corners[2]) * 0.5f);
    }
    size_t Clicks() {
        size_t n = 0;
        for (const auto& s : SoundEffectMgr::Instance()->sources())
            n += s && s->gameObject().name() == "Click";
        return n;
    }

    test::TestWorld world;
    test::UiInput input{world};
    Canvas* canvas = Canvas::Create("MainCanvas");
};

TEST_F(UIClickSoundClickTest, AClickOnAButtonOrToggleClicksOnceANonInteractableOneDoesNot) {
    SceneObject* confirm = Show("UIPrefabs/DlgConfirm");
    ASSERT_NE(confirm, nullptr);
    Button* cancel = FindWidget(*confirm, "BtnCancel")->GetComponent<Button>();
    ASSERT_NE(cancel, nullptr);
    cancel->setInteractable(false);
    ClickOn(*cancel);
    EXPECT_EQ(Clicks(), 0u);
    cancel->setInteractable(true);
    ClickOn(*cancel);
    EXPECT_EQ(Clicks(), 1u);
    cancel->onClick.Invoke();  // as a key or pad activates it
    EXPECT_EQ(Clicks(), 2u);
    world.engine().DestroyImmediate(confirm);

    SceneObject* item = Show("UIPrefabs/ListStoreItem");
    ASSERT_NE(item, nullptr);
    Toggle* toggle = item->GetComponent<Toggle>();
    ASSERT_NE(toggle, nullptr);
    ClickOn(*toggle);
    EXPECT_EQ(Clicks(), 3u);
    toggle->setIsOn(!toggle->isOn());  // set by the game, not clicked
    EXPECT_EQ(Clicks(), 3u);
}

}  // namespace
}  // namespace bg
