#pragma once
// The store, role and reward dialogs in a headless match world: a main canvas at 1920 x 1080, this
// device's host inbox recording what the dialogs ask of the host, and clicks on their widgets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../world/RoleWorld.h"
#include "UiInput.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"
#include "world/GlobalData.h"

namespace bg::test {

class EconomyDialogTest : public ::testing::Test {
protected:
    EconomyDialogTest() {
        Screen::SetSize(1920, 1080);
        // The local client connects and may name the hero itself.
        w.world.StepFrames(2);
        if (GlobalData::HeroId.empty()) GlobalData::HeroId = "hero";
    }

    Role* SpawnHero() {
        return w.Spawn(RoleWorld::Kind("Role", R"("m_roleType": 60)"), {2, 2}, GlobalData::HeroId,
                       TEAM::TEAM1);
    }

    static Vector2 CentreOf(const Component& widget) {
        const auto corners = RectTransformUtility::ScreenCorners(*widget.GetComponent<RectTransform>());
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Lists are laid out when they are drawn or hit; a click aims at where the player sees them.
    void ClickOn(const Component* widget) {
        ASSERT_NE(widget, nullptr);
        std::vector<GraphicEntry> arranged;
        Canvas::CollectGraphics(arranged);
        input.Click(CentreOf(*widget));
    }
    // A named widget of a dialog.
    template <typename T>
    static T* Widget(DlgBase* dlg, const std::string& name) {
        Transform* node = dlg ? dlg->GetTransformByInfo(name) : nullptr;
        return node ? node->gameObject().GetComponent<T>() : nullptr;
    }
    static std::string TextOf(DlgBase* dlg, const std::string& name) {
        const Text* text = Widget<Text>(dlg, name);
        return text ? text->text() : "<no " + name + ">";
    }
    // The analytics lines written so far.
    std::string Analytics() const {
        std::ifstream in(w.world.dataDir() + "/analytics.jsonl");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    RoleWorld w;
    HostInbox inbox;
    Canvas* canvas = Canvas::Create("MainCanvas");
    UiInput input{w.world};
};

}  // namespace bg::test
