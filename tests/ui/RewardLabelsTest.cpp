// Every button that pays gold says what it pays: the number in its label is the gold the purse gains
// at once plus the gold a watched video then pays, for the offline reward, the game-over dialog
// and the store, in both languages. The offline reward's "×3" shows only where the video triples.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EconomyDialogWorld.h"
#include "ads/ADManager.h"
#include "ads/DummyADPlugin.h"
#include "engine/platform/Platform.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgGameOver.h"
#include "ui/DlgOfflineReward.h"
#include "ui/DlgStore.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

struct LabelCase {
    const char* dialog;
    int normalGold;          // the plain gold waiting when the dialog opens
    const char* button;      // what the player presses
    const char* label;       // the text that names the amount
    const char* plainLabel;  // the text that names the plain amount, for "×3"; none elsewhere
};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.dialog << " " << c.normalGold << " " << c.button;
}

// The digits of a text as one number: "get 600 coins" and "获取600金币" both give 600; -1 for none.
int NumberIn(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoi(digits);
}

class RewardLabels : public test::EconomyDialogTest,
                     public ::testing::WithParamInterface<std::tuple<LabelCase, const char*>> {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.dataDir = w.world.dataDir();
        options.language = std::get<1>(GetParam());
        Platform::Init(options);
        ADManager::Instance()->AddADPlugin(&DummyADPlugin::Instance());
        ADManager::Instance()->StartRequestAD();
        w.world.Step(1.2);  // a video is ready
    }
    DlgBase* Open(const std::string& name) {
        UIManager& ui = UIManager::Instance();
        if (name == "DlgOfflineReward") return ui.OpenDialog<DlgOfflineReward>();
        if (name == "DlgGameOver") return ui.OpenDialog<DlgGameOver>();
        return ui.OpenDialog<DlgStore>();
    }
};

TEST_P(RewardLabels, TheLabelNamesWhatTheButtonPays) {
    const LabelCase& c = std::get<0>(GetParam());
    UserDataMgr::Instance().setGoldAmount(1000);
    GlobalData::normalGold = c.normalGold;
    GlobalData::rewardGold = 0;
    DlgBase* dlg = Open(c.dialog);
    ASSERT_NE(dlg, nullptr);
    w.world.Step(0.5);  // zoomed in
    const std::string label = TextOf(dlg, c.label);
    const int named = NumberIn(label);
    ASSERT_GE(named, 0) << label;
    if (c.plainLabel) {
        const int plain = NumberIn(TextOf(dlg, c.plainLabel));
        EXPECT_EQ(NumberIn(TextOf(dlg, "Gold")), plain) << "the big number is the plain amount";
        if (std::string(c.dialog) == "DlgOfflineReward") {
            EXPECT_EQ(Widget<RectTransform>(dlg, "Badge")->gameObject().activeInHierarchy(),
                      named == 3 * plain)
                << "×3 beside " << label << " for a plain " << plain;
        }
    }

    ClickOn(Widget<Button>(dlg, c.button));
    const int paid = UserDataMgr::Instance().goldAmount() - 1000 + GlobalData::rewardGold;
    EXPECT_EQ(paid, named) << label;
}

const LabelCase kCases[] = {
    {"DlgOfflineReward", 2, "BtnTake", "Panel/BtnTake/Label", nullptr},
    {"DlgOfflineReward", 2, "BtnClose", "Panel/BtnTake/Label", nullptr},
    {"DlgOfflineReward", 2, "BtnVideo", "Panel/BtnVideo/Label", "Panel/BtnTake/Label"},
    {"DlgOfflineReward", 150, "BtnVideo", "Panel/BtnVideo/Label", "Panel/BtnTake/Label"},
    {"DlgOfflineReward", 600, "BtnTake", "Panel/BtnTake/Label", nullptr},
    {"DlgOfflineReward", 600, "BtnVideo", "Panel/BtnVideo/Label", "Panel/BtnTake/Label"},
    {"DlgGameOver", 0, "BtnGetCoin", "Panel/RewardBtns/BtnGetCoin/Label", nullptr},
    {"DlgGameOver", 0, "BtnVideo", "Panel/RewardBtns/BtnVideo/Label", "Panel/RewardBtns/BtnGetCoin/Label"},
    {"DlgGameOver", 60, "BtnGetCoin", "Panel/RewardBtns/BtnGetCoin/Label", nullptr},
    {"DlgGameOver", 60, "BtnVideo", "Panel/RewardBtns/BtnVideo/Label", "Panel/RewardBtns/BtnGetCoin/Label"},
    {"DlgGameOver", 100, "BtnVideo", "Panel/RewardBtns/BtnVideo/Label", "Panel/RewardBtns/BtnGetCoin/Label"},
    {"DlgStore", 0, "BtnVideo", "Panel/BtnVideo/Label", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, RewardLabels,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values("en", "zh")),
                         [](const ::testing::TestParamInfo<std::tuple<LabelCase, const char*>>& info) {
                             const LabelCase& c = std::get<0>(info.param);
                             return std::string(c.dialog) + "_" + std::to_string(c.normalGold) + "_" +
                                    c.button + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace bg
