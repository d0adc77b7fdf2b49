/*
 * Fills in the function slots through which code in other folders reaches the dialogs, the pads,
 * the network client and the player data, so that code needs no include of them. InstallGameHooks
 * is the one entry: it runs the dialog and economy installers, then sets the remaining hooks
 * itself. Each slot is assigned, not added to, so a second run puts the same functions back. The
 * hooks fetch their singletons when they are called, so installing them opens no dialog and needs
 * neither a hero nor a connection.
 */
#include "app/GameSetup.h"

#include <optional>
#include <string>
#include <utility>

#include "ads/CustomAnalytics.h"
#include "ai/rolebehavior/ActionBase.h"
#include "core/DialogHooks.h"
#include "editor/DlgEditorSelectMap.h"
#include "editor/MapEditor.h"
#include "input/DlgControls.h"
#include "input/DlgGamePad.h"
#include "input/DlgJoystick.h"
#include "input/DlgShortcutKey.h"
#include "input/PointerListener.h"
#include "net/ClientMessage.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkMgr.h"
#include "progress/GameFuncEconomy.h"
#include "progress/RoleAttributeMgr.h"
#include "progress/StringDataMgr.h"
#include "progress/UserDataMgr.h"
#include "server/ComputerBomberMgr.h"
#include "server/SEnemyMaker.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgContinue.h"
#include "ui/DlgDebugInfo.h"
#include "ui/DlgGameOver.h"
#include "ui/DlgGameSelectMap.h"
#include "ui/DlgHostRoom.h"
#include "ui/DlgMenu.h"
#include "ui/DlgOfflineReward.h"
#include "ui/DlgStartMenu.h"
#include "ui/DlgStatusBar.h"
#include "ui/DlgWaiting.h"
#include "ui/UIManager.h"
#include "world/GlobalData.h"
#include "world/RoleMgr.h"

namespace bg {
namespace {

// The pointer OpenDialog returns is dropped, so both directions are void and a case of
// ShowGameDialog can return the call directly.
template <typename T>
void ShowDialog(bool open) {
    if (open)
        UIManager::Instance().OpenDialog<T>();
    else
        UIManager::Instance().CloseDialog<T>();
}

void ShowGameDialog(GameDialog dialog, bool open) {
    // There is no default: a value without a case falls out of the switch and nothing opens or
    // closes, so a new GameDialog value needs its own case here.
    switch (dialog) {
        case GameDialog::StartMenu:
            return ShowDialog<DlgStartMenu>(open);
        case GameDialog::OfflineReward:
            return ShowDialog<DlgOfflineReward>(open);
        case GameDialog::StatusBar:
            return ShowDialog<DlgStatusBar>(open);
        case GameDialog::ShortcutKeys:
            return ShowDialog<DlgShortcutKey>(open);
        case GameDialog::GameOver:
            return ShowDialog<DlgGameOver>(open);
        case GameDialog::Waiting:
            return ShowDialog<DlgWaiting>(open);
        case GameDialog::Continue:
            return ShowDialog<DlgContinue>(open);
        case GameDialog::HostRoom:
            return ShowDialog<DlgHostRoom>(open);
    }
}

void BindGamePad(const GamePadHandlers& handlers, bool subscribe) {
    UIManager& ui = UIManager::Instance();
    // Only subscribing may open the pad. Unsubscribing just looks for one that is there, so that
    // detaching does not bring a pad up; with no pad there is nothing to detach from.
    DlgJoystick* pad = subscribe ? ui.OpenDialog<DlgJoystick>() : ui.GetDialog<DlgJoystick>();
    if (!pad) return;
    if (subscribe) {
        pad->onDirectionDown += handlers.directionDown;
        pad->onDirectionUp += handlers.directionUp;
        pad->onFire1Down += handlers.fire1Down;
        pad->onFire1Up += handlers.fire1Up;
        pad->onFire2Down += handlers.fire2Down;
        pad->onFire2Up += handlers.fire2Up;
    } else {
        // Mirrors the six additions above; an event added there needs its removal here. The pad
        // itself stays open, unlike the editor's pad, which is closed when it is unbound.
        pad->onDirectionDown -= handlers.directionDown;
        pad->onDirectionUp -= handlers.directionUp;
        pad->onFire1Down -= handlers.fire1Down;
        pad->onFire1Up -= handlers.fire1Up;
        pad->onFire2Down -= handlers.fire2Down;
        pad->onFire2Up -= handlers.fire2Up;
    }
}

// The editor's arrow pad steers its role; the pad's fire buttons have nothing to do there.
void BindEditorPad(const GamePadHandlers& handlers, bool subscribe) {
    UIManager& ui = UIManager::Instance();
    if (!subscribe) {
        // The handlers come off before the dialog is closed, while the pad can still be looked up.
        // The close is asked for even when no pad was found.
        if (DlgGamePad* pad = ui.GetDialog<DlgGamePad>()) {
            pad->onDirectionDown -= handlers.directionDown;
            pad->onDirectionUp -= handlers.directionUp;
        }
        ui.CloseDialog<DlgGamePad>();
        return;
    }
    DlgGamePad* pad = ui.OpenDialog<DlgGamePad>();
    if (!pad) return;
    pad->ShowFireKey(false, false, false);
    // Removing first keeps a repeated bind with the same handlers from attaching them twice, which
    // would run each of them twice per press.
    pad->onDirectionDown -= handlers.directionDown;
    pad->onDirectionUp -= handlers.directionUp;
    pad->onDirectionDown += handlers.directionDown;
    pad->onDirectionUp += handlers.directionUp;
}

void InstallDialogHooks() {
    DialogHooks::show = &ShowGameDialog;
    DialogHooks::closeAll = [] { UIManager::Instance().CloseAllDialog({typeid(DlgDebugInfo)}); };
    DialogHooks::confirm = [](const std::string& idMsg, const std::string& text, bool withCancel,
                              std::function<void()> onOk, std::function<void()> onCancel) {
        // The callbacks arrive by value, so they can be moved on. onCancel is handed over even
        // when withCancel is false and the box gets only the OK type.
        DlgConfirm::ShowMessage(idMsg, text, withCancel ? DlgConfirm::TYPE::OK_CANCEL : DlgConfirm::TYPE::OK,
                                std::move(onOk), std::move(onCancel));
    };
    DialogHooks::notice = [](const std::string& idMsg, const std::string& text, const std::string& buttonText,
                             std::function<void()> onButton) {
        // The copy has to be made before the call, because onButton is moved away inside it. The
        // single button and a cancel thus run the same callback, so the caller hears of the
        // notice's end either way.
        auto onCancel = onButton;
        DlgConfirm::ShowMessage(idMsg, text, DlgConfirm::TYPE::OK, std::move(onButton), std::move(onCancel),
                                buttonText);
    };
    DialogHooks::closeConfirm = [](const std::string& idMsg) {
        UIManager::Instance().CloseMultiDialog(idMsg);
    };
    DialogHooks::bindGamePad = &BindGamePad;
    DialogHooks::bindEditorPad = &BindEditorPad;
    DialogHooks::listenPointer = &PointerListener::Listen;
    DlgMenu::exitEditor = [] {
        // HasInstance is asked before Instance, so leaving is a no-op without an editor. It is
        // also one when the editor is neither editing nor holding a loaded map.
        MapEditor* editor = MapEditor::HasInstance() ? MapEditor::Instance() : nullptr;
        if (editor && (editor->isEditing() || editor->isMapLoaded())) editor->ExitEditor();
    };
    DlgMenu::openControls = [] { UIManager::Instance().OpenDialog<DlgControls>(); };
    // The three functions are filled in by position: open the map list, tell whether a map is
    // loaded, start editing. Opening one list closes the other first, and starting to edit closes
    // the editor's list.
    DlgStartMenu::editorHooks = {
        [] {
            UIManager::Instance().CloseDialog<DlgGameSelectMap>();
            if (auto* list = UIManager::Instance().OpenDialog<DlgEditorSelectMap>())
                list->ShowStageTab(false);
        },
        [] { return MapEditor::HasInstance() && MapEditor::Instance()->isMapLoaded(); },
        [] {
            UIManager::Instance().CloseDialog<DlgEditorSelectMap>();
            MapEditor::Instance()->StartEdit();
        }};
    DialogHooks::escapeTaken = [] { return UIManager::Instance().keyFocus().TakesEscape(); };
    DialogHooks::enablePadKey = [](bool open, bool enablePad1, bool enablePad2) {
        UIManager& ui = UIManager::Instance();
        // With open false and no pad on screen the call has no effect; otherwise both flags are
        // set, whether the pad was just opened or was there before.
        DlgJoystick* pad = open ? ui.OpenDialog<DlgJoystick>() : ui.GetDialog<DlgJoystick>();
        if (pad) pad->EnablePadKey(enablePad1, enablePad2);
    };
}

void InstallEconomyHooks() {
    GameFunc::EconomyHooks& hooks = GameFunc::economyHooks;
    // Read at each call, so a hero id set after the installation is still seen.
    hooks.heroId = [] { return GlobalData::HeroId; };
    hooks.heroItemCount = [](MAP_ITEM item) -> std::optional<int> {
        const Role* hero = RoleMgr::Instance().GetHero();
        // No hero gives an empty result, which the caller can tell from a hero who holds 0 of the
        // item.
        if (!hero) return std::nullopt;
        return hero->CountItem(item);
    };
    hooks.pendingGold = [] { return GlobalData::normalGold; };
    hooks.itemUsed = &CustomAnalytics::LogUseItem;
}

}  // namespace

void InstallGameHooks() {
    InstallDialogHooks();
    InstallEconomyHooks();
    ActionBase::sendSpeedChange = [](const std::string& guidRole, float speed) {
        const auto& client = NetworkMgr::Instance().client();
        // Without a connected client the change is dropped, not kept for later.
        if (!client || !client->isConnected()) return;
        MsgSpeedChange msg;
        msg.guidRole = guidRole;
        msg.speed = speed;
        GameFunc::SendMsg(MsgDefine::SpeedChange, msg);
    };
    SEnemyMaker::defaultRoleData = &RoleAttributeMgr::GetDefaultRoleData;
    ClientMessage::userName = [] { return UserDataMgr::Instance().GetUserName(); };
    ComputerBomberMgr::nameOf = [](int number, BOT_LEVEL level) {
        // EASY and NORMAL are matched by name, and any other level gets the word for hard. That
        // word is looked up first and then put into the bomber's name along with its number.
        const std::string_view key = level == BOT_LEVEL::EASY     ? StringDataMgr::LevelEasy
                                     : level == BOT_LEVEL::NORMAL ? StringDataMgr::LevelNormal
                                                                  : StringDataMgr::LevelHard;
        return StringDataMgr::GetString(StringDataMgr::ComputerBomberName, number,
                                        StringDataMgr::GetString(key));
    };
}

}  // namespace bg
