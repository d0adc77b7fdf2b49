// The role selection: owned and locked kinds, the unlock hint, and a choice that closes the dialog,
// tells the host and the start menu.
#include <gtest/gtest.h>

#include "EconomyDialogWorld.h"
#include "core/AppConst.h"
#include "core/MessageHelper.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "progress/OwnRoleInfoMgr.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgRoleSelect.h"
#include "ui/DlgStartMenu.h"
#include "ui/UIManager.h"
#include "world/RoleSprite.h"

namespace bg {
namespace {

// Opens the role selection at a given campaign progress and follows a click to all it should
// reach: the dialog itself, the last used role, the messages to the host and the start menu's
// picture. Open stores the reached stage first, because ownership of a kind depends on it. What
// goes to the host is caught by inbox captures set up before the click, while the local
// UPDATE_SELECT_ROLE event is counted by a listener. The expected list comes from OwnRoleInfoMgr,
// not from a table kept here.
class DlgRoleSelectTest : public test::EconomyDialogTest {
protected:
    DlgRoleSelect* Open(int maxStageReached) {
        UserDataMgr::Instance().SetCurrentStage(true, maxStageReached, "");
        DlgRoleSelect* dlg = UIManager::Instance().OpenDialog<DlgRoleSelect>();
        w.world.StepFrames(1);
        return dlg;
    }
    void CountSelectRole() { ++selectRolePosts; }
    int selectRolePosts = 0;
    test::CampaignAssets campaign{AppConst::MAX_STAGE};
};

TEST_F(DlgRoleSelectTest, ListsOwnedAndLockedKindsWithTheLastUsedOneSwitchedOn) {
    // A kind other than Bomber_Normal, which is the last used one when nothing was chosen, so the
    // marked icon proves that the stored role is read.
    UserDataMgr::Instance().setLastUserRole(ROLE_TYPE::Bomber_Normal2);
    DlgRoleSelect* dlg = Open(10);
    ASSERT_NE(dlg, nullptr);
    const auto infos = OwnRoleInfoMgr::Instance().GetOwnRoleInfo();
    const Transform* content = dlg->GetTransformByInfo("Content");
    ASSERT_NE(content, nullptr);
    // Icons and infos are compared by position below, so equal sizes are required before indexing.
    ASSERT_EQ(content->children().size(), infos.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        SCOPED_TRACE(EnumName(infos[i].roleType));
        const auto* icon = content->children()[i]->gameObject().GetComponent<ItemRolelIcon>();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->roleType(), infos[i].roleType);
        EXPECT_EQ(icon->isOwn(), infos[i].bOwn);
        // Ownership decides whether the toggle can be used, and the lock is shown in exactly the
        // opposite case.
        EXPECT_EQ(icon->toggle()->interactable(), infos[i].bOwn);
        EXPECT_EQ(icon->toggle()->isOn(), infos[i].roleType == ROLE_TYPE::Bomber_Normal2);
        const Transform* image = icon->transform().Find("Icon");
        EXPECT_EQ(image->gameObject().GetComponent<Image>()->sprite(),
                  RoleSprite::Instance().GetRoleSprite(infos[i].roleType));
        EXPECT_EQ(icon->transform().Find("Lock")->gameObject().activeSelf(), !infos[i].bOwn);
    }
    EXPECT_EQ(dlg->selectRole(), ROLE_TYPE::Bomber_Normal2);
    // Switching on the last used icon while filling must not count as a choice, since a choice
    // closes the dialog.
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgRoleSelect>(), dlg) << "filling the list chose nothing";
}

TEST_F(DlgRoleSelectTest, ALockedKindIsRefusedWithItsUnlockLevel) {
    // Kept as a reference because the capture fills as messages arrive; a copy taken now would
    // stay empty and the check below would prove nothing.
    const auto& selects = inbox.Capture<MsgChangeRole>(MsgDefine::SelectRole);
    DlgRoleSelect* dlg = Open(1);
    ASSERT_NE(dlg, nullptr);
    ItemRolelIcon* locked = dlg->GetRoleIcon(ROLE_TYPE::Bomber_Throw1);
    ASSERT_NE(locked, nullptr);
    // With only stage 1 reached, this kind is still locked. The rest of the test relies on it.
    ASSERT_FALSE(locked->isOwn());
    // Read from another locked kind than the one clicked: Bomber_Normal2 shows level 5, while the
    // hint at the end names level 20 for Bomber_Throw1.
    const Transform* level =
        dlg->GetRoleIcon(ROLE_TYPE::Bomber_Normal2)->transform().Find("Lock")->Find("Level");
    EXPECT_EQ(level->gameObject().GetComponent<Text>()->text(), "Lv.5") << "a locked kind names its level";

    // The icon answers the click although its toggle is not interactable: it has to bring up the
    // hint without changing the selection, the stored role or the host's view.
    ClickOn(locked);
    w.world.StepFrames(2);
    EXPECT_FALSE(locked->toggle()->isOn());
    EXPECT_EQ(dlg->selectRole(), ROLE_TYPE::Bomber_Normal);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgRoleSelect>(), dlg) << "still open";
    EXPECT_EQ(UserDataMgr::Instance().lastUserRole(), ROLE_TYPE::Bomber_Normal);
    EXPECT_TRUE(selects.empty());
    auto* hint = UIManager::Instance().GetMultiDialog<DlgConfirm>("HintOwnRoleLevel");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(TextOf(hint, "Message"), "You can get this role after level 20.");
}

TEST_F(DlgRoleSelectTest, ChoosingAKindClosesTheDialogTellsTheHostAndRefreshesTheStartMenu) {
    const auto& teams = inbox.Capture<MsgTeamInfo>(MsgDefine::UpdateTeamInfo);
    const auto& selects = inbox.Capture<MsgChangeRole>(MsgDefine::SelectRole);
    MessageHelper::AddListener(MessageName::UPDATE_SELECT_ROLE,
                               MessageHandler<>::Lambda([this] { CountSelectRole(); }));
    // The start menu is opened before the selection, so its picture is already on show and has to
    // change while the menu stays open.
    DlgBase* menu = UIManager::Instance().OpenDialog<DlgStartMenu>();
    ASSERT_NE(menu, nullptr);
    DlgRoleSelect* dlg = Open(10);
    ASSERT_NE(dlg, nullptr);
    w.world.StepFrames(2);
    // Team messages may already have gone out by now, so the click is measured as one more than
    // this count and not as an absolute number.
    const size_t teamsBefore = teams.size();

    ClickOn(dlg->GetRoleIcon(ROLE_TYPE::Bomber_Normal3));
    w.world.StepFrames(2);
    EXPECT_EQ(UIManager::Instance().GetDialog<DlgRoleSelect>(), nullptr);
    EXPECT_EQ(UserDataMgr::Instance().lastUserRole(), ROLE_TYPE::Bomber_Normal3);
    // Exactly one post: a second would mean that the choice was handled twice.
    EXPECT_EQ(selectRolePosts, 1);
    ASSERT_EQ(teams.size(), teamsBefore + 1);
    EXPECT_EQ(teams.back().guid, GlobalData::HeroId);
    EXPECT_EQ(teams.back().team, TEAM::TEAM1);
    EXPECT_EQ(teams.back().roleType, ROLE_TYPE::Bomber_Normal3);
    EXPECT_EQ(teams.back().color, COLOR_TYPE::COLOR_1);
    // No kind was selected before the click, so here the total has to be one; opening the dialog
    // must not send a selection.
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].guidRole, GlobalData::HeroId);
    EXPECT_EQ(selects[0].roleType, ROLE_TYPE::Bomber_Normal3);
    const Image* roleImage = Widget<Image>(menu, "RoleImage");
    ASSERT_NE(roleImage, nullptr);
    EXPECT_EQ(roleImage->sprite(), RoleSprite::Instance().GetRoleSprite(ROLE_TYPE::Bomber_Normal3));
}

TEST_F(DlgRoleSelectTest, ReopenedItListsAfreshAndMarksTheNewChoice) {
    DlgRoleSelect* dlg = Open(30);
    ASSERT_NE(dlg, nullptr);
    ClickOn(dlg->GetRoleIcon(ROLE_TYPE::Bomber_Throw1B));
    w.world.StepFrames(1);
    // The choice has closed the dialog, so the old pointer is replaced by the newly opened one
    // before it is used again.
    dlg = Open(30);
    ASSERT_NE(dlg, nullptr);
    // Entries added to those of the first opening would give a larger count than the manager's
    // list.
    EXPECT_EQ(dlg->GetTransformByInfo("Content")->children().size(),
              OwnRoleInfoMgr::Instance().GetOwnRoleInfo().size());
    EXPECT_TRUE(dlg->GetRoleIcon(ROLE_TYPE::Bomber_Throw1B)->toggle()->isOn());
    EXPECT_FALSE(dlg->GetRoleIcon(ROLE_TYPE::Bomber_Normal)->toggle()->isOn());
}

}  // namespace
}  // namespace bg
