#pragma once
// The game's own dialog templates under a main canvas of a 1920 x 1080 screen, pointer input, and
// an ad network whose reward video is ready or not as the test says.
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "UiInput.h"
#include "ads/ADManager.h"
#include "engine/SceneObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"
#include "ui/DlgSelectMap.h"

namespace bg::test {

class FakeAdPlugin final : public IADPlugin {
public:
    bool isInterstitialReady() const override { return false; }
    bool isRewardVideoReady() const override { return videoReady; }
    void StartRequestAD() override {}
    void StopRequestAD() override {}
    void ShowInterstitialAD() override {}
    void ShowRewardVideo() override { ++videosShown; }
    void SetEnable(bool) override {}
    AD_TYPE GetADType() const override { return AD_TYPE::NONE; }

    bool videoReady = false;
    int videosShown = 0;
};

class GameDialogFixture : public ::testing::Test {
protected:
    GameDialogFixture() {
        Screen::SetSize(1920, 1080);
        ADManager::Instance()->AddADPlugin(&ads);
        ADManager::Instance()->StartRequestAD();
    }

    // The widget of that name in the dialog (or anywhere under it).
    template <typename T>
    static T* Widget(DlgBase* dlg, const std::string& name) {
        SceneObject* go = dlg ? FindWidget(dlg->gameObject(), name) : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(DlgBase* dlg, const std::string& name) {
        const Text* text = Widget<Text>(dlg, name);
        return text ? text->text() : "<no text " + name + ">";
    }
    static bool Shown(DlgBase* dlg, const std::string& name) {
        SceneObject* go = dlg ? FindWidget(dlg->gameObject(), name) : nullptr;
        return go && go->activeInHierarchy();
    }
    // Clicks the middle of a widget as a player would.
    void ClickOn(DlgBase* dlg, const std::string& name) {
        const auto* rect = Widget<RectTransform>(dlg, name);
        ASSERT_NE(rect, nullptr) << name;
        const auto corners = RectTransformUtility::ScreenCorners(*rect);
        input.Click((corners[0] + corners[2]) * 0.5f);
    }
    // A click on the entry of a stage or custom map, where the list's layout put it.
    void ClickEntry(DlgSelectMap* list, const ListItemData& data) {
        ListItemCommon* item = list ? list->FindEntry(data) : nullptr;
        ASSERT_NE(item, nullptr);
        const auto corners = RectTransformUtility::ScreenCorners(*item->GetComponent<RectTransform>());
        input.Click((corners[0] + corners[2]) * 0.5f);
    }

    FakeAdPlugin ads;  // outlives the ad manager, which the world ends
    TestWorld world;
    UiInput input{world};
    Canvas* canvas = Canvas::Create("MainCanvas");
};

// The platform again over the world's data folder, in a language ("en", "zh") of the test's choice.
inline void UseLanguage(const TestWorld& world, const char* language) {
    PlatformOptions options;
    options.dataDir = world.dataDir();
    options.language = language;
    Platform::Init(options);
}

// Every shown, non-empty text of the dialog fits its box: one-line texts in width, wrapping ones in
// height. The number of texts checked.
inline int ExpectTextsFit(const DlgBase& dlg) {
    int checked = 0;
    for (const Text* text : dlg.gameObject().GetComponentsInChildren<Text>(true)) {
        // Hidden groups are laid out only once shown.
        if (text->text().empty() || !text->gameObject().activeInHierarchy()) continue;
        const Vector2 box = text->rectTransform()->size();
        SCOPED_TRACE(text->gameObject().name() + ": " + text->text());
        if (text->wrap())
            EXPECT_LE(text->preferredHeight(), box.y);
        else
            EXPECT_LE(text->preferredWidth(), box.x);
        ++checked;
    }
    return checked;
}

}  // namespace bg::test
