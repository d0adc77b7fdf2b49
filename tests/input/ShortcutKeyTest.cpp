// The item shortcut bar: counts of the hero's items, and buying with and without enough gold.
#include "PadFixture.h"
#include "core/MessageHelper.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "input/DlgShortcutKey.h"
#include "progress/GameFuncEconomy.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/Toast.h"
#include "world/GlobalData.h"
#include "world/Role.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

// Drives the item shortcut bar in a simulated scene and checks what it shows and what a click
// costs. The fixture opens the dialog, MakeHero registers a role with a chosen stock, and Shows
// reduces one slot to a single string for the tests to compare. A new stock is read from the
// widgets after an update broadcast or after the bar is shown again, so a test must trigger one of
// these before it looks. Clicks go in as real pointer input at a slot's centre, and their effect
// is read from the gold amount and the toasts.
class ShortcutBar : public test::PadFixture {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use bar
        // without a null check.
        bar = Open<DlgShortcutKey>();
        ASSERT_TRUE(bar);
        ASSERT_TRUE(bar->MissingWidgets().empty());
    }
    Role* MakeHero(int shoes, int bombs, int bombLens) {
        auto* hero = SceneObject::Create("Hero")->AddComponent<Role>();
        hero->setGuid("hero");
        RoleMgr::Instance().AddRole(hero);
        // Must be the same identifier as the guid set above, since this is what marks the role as
        // the hero.
        GlobalData::HeroId = "hero";
        // Stock is built one gain at a time: MakeHero(0, 3, 1) makes no shoe call, three bomb
        // calls and one bomb length call.
        for (auto [item, n] : {std::pair{MAP_ITEM::ITEM_SHOE, shoes}, std::pair{MAP_ITEM::ITEM_BOMB, bombs},
                               std::pair{MAP_ITEM::ITEM_BOMB_LEN, bombLens}})
            for (int i = 0; i < n; ++i)
                hero->OnGainItem(item);
        return hero;
    }
    SceneObject& Find(const std::string& path) {
        return bar->gameObject().transform().Find(path)->gameObject();
    }
    // Shown: the add mark, or the count with its text.
    std::string Shows(const std::string& item) {
        SceneObject& num = Find("Items/" + item + "/Num");
        const bool add = Find("Items/" + item + "/Add").activeSelf();
        // Exactly one of the two marks may be active. Equal flags return a text no test expects,
        // so a slot showing both or neither fails the comparison.
        if (add == num.activeSelf()) return "both or neither";
        return add ? "+" : num.GetComponent<Text>()->text();
    }
    std::vector<Toast*> Toasts() { return world.engine().FindObjectsOfType<Toast>(); }

    DlgShortcutKey* bar = nullptr;
};

TEST_F(ShortcutBar, WithoutAHeroNothingChanges) {
    bar->OnUpdateItemAmount();
    EXPECT_EQ(Shows("Shoe"), "+");
}

TEST_F(ShortcutBar, TheAddMarkForNoneAndTheCountOtherwise) {
    MakeHero(0, 3, 1);
    MessageHelper::Broadcast(MessageName::UPDATE_ITEM_AMOUNT);
    EXPECT_EQ(Shows("Shoe"), "+");
    EXPECT_EQ(Shows("Bomb"), "3");
    EXPECT_EQ(Shows("BombLen"), "1");
    EXPECT_EQ(Find("Items/Bomb/Price/Text").GetComponent<Text>()->text(),
              std::to_string(GameFunc::GetItemPrice(MAP_ITEM::ITEM_BOMB)));

    // The same hero as before: none plus three gains makes 3, so the add mark must give way to the
    // count.
    Role* hero = RoleMgr::Instance().GetHero();
    for (int i = 0; i < 3; ++i)
        hero->OnGainItem(MAP_ITEM::ITEM_SHOE);
    MessageHelper::Broadcast(MessageName::UPDATE_ITEM_AMOUNT);
    EXPECT_EQ(Shows("Shoe"), "3");
}

TEST_F(ShortcutBar, AHiddenBarStopsListening) {
    Role* hero = MakeHero(0, 0, 0);
    // Hidden before the gain, so the broadcast below must leave the old mark in place although the
    // hero already has one shoe.
    bar->Show(false);
    hero->OnGainItem(MAP_ITEM::ITEM_SHOE);
    MessageHelper::Broadcast(MessageName::UPDATE_ITEM_AMOUNT);
    EXPECT_EQ(Shows("Shoe"), "+");
    bar->Show(true);
    EXPECT_EQ(Shows("Shoe"), "1") << "refreshed when shown";
}

TEST_F(ShortcutBar, TooLittleGoldChangesNothingAndSaysSo) {
    MakeHero(0, 0, 0);
    const int price = GameFunc::GetItemPrice(MAP_ITEM::ITEM_SHOE);
    // A price of 0 would make the amount below -1 and the test meaningless.
    ASSERT_GT(price, 0);
    // One short is the boundary: at a price of 100 the hero would have 99.
    UserDataMgr::Instance().setGoldAmount(price - 1);
    input.Click(CentreOf(Find("Items/Shoe")));
    EXPECT_EQ(UserDataMgr::Instance().goldAmount(), price - 1);

    const auto toasts = Toasts();
    // Asserted before toasts[0] is read, and it also rules out a second toast for the same click.
    ASSERT_EQ(toasts.size(), 1u);
    const Text* text = toasts[0]->text();
    EXPECT_EQ(text->text(), StringDataMgr::GetString(StringDataMgr::HintLackOfGold));
    EXPECT_EQ(text->fontSize(), 40);
    const auto corners =
        RectTransformUtility::ScreenCorners(*toasts[0]->gameObject().GetComponent<RectTransform>());
    EXPECT_NEAR(corners[0].y, 250, 0.5f) << "in the lower position, 250 up";
    // Slightly past the 2 seconds, so the check does not hang on the exact moment of removal.
    // Don't use the toast and text pointers after this step.
    world.Step(2.1);
    EXPECT_TRUE(Toasts().empty()) << "gone after 2 seconds";
}

TEST_F(ShortcutBar, EnoughGoldPaysThePriceOfEachKind) {
    MakeHero(2, 0, 0);
    UserDataMgr::Instance().setGoldAmount(1000);
    // The expected balance runs along with the purchases: prices of 100 and 200 would give 900,
    // then 700. The three prices together must not exceed 1000, or a later click would be refused.
    int gold = 1000;
    for (const char* item : {"Shoe", "Bomb", "BombLen"}) {
        const MAP_ITEM kind = std::string(item) == "Shoe"   ? MAP_ITEM::ITEM_SHOE
                              : std::string(item) == "Bomb" ? MAP_ITEM::ITEM_BOMB
                                                            : MAP_ITEM::ITEM_BOMB_LEN;
        gold -= GameFunc::GetItemPrice(kind);
        input.Click(CentreOf(Find(std::string("Items/") + item)));
        EXPECT_EQ(UserDataMgr::Instance().goldAmount(), gold) << item;
    }
    EXPECT_TRUE(Toasts().empty());
}

}  // namespace
}  // namespace bg
