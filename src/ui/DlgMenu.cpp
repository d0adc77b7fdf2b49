/*
 * Shows the stored settings, saves each change as it is made, and leads back to the match or out
 * to the start menu. OnEnable copies UserDataMgr into the widgets, and the change handlers copy
 * the other way. Sound and camera changes also act at once, while a new UI size waits in Update
 * until the pointer is released. Leaving takes one of two paths, depending on whether the game is
 * a single-player one on its own host.
 */
#include "ui/DlgMenu.h"

#include <algorithm>

#include "audio/GameAudio.h"
#include "core/AppConst.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "net/GameFunc.h"
#include "net/MsgDefine.h"
#include "net/MsgRecords.h"
#include "net/NetworkFunc.h"
#include "progress/UserDataMgr.h"
#include "ui/UIManager.h"
#include "world/CameraFollow.h"
#include "world/Game.h"
#include "world/GlobalData.h"

namespace bg {
namespace {

CameraFollow* MainCameraFollow() {
    Camera* camera = Camera::main();
    return camera ? camera->GetComponent<CameraFollow>() : nullptr;
}

bool PointerHeld() {
    if (Input::GetMouseButton(0)) return true;
    // A finger just lifted can still be listed with the phase Ended or Canceled, so the presence
    // of a touch alone does not count as holding.
    return std::ranges::any_of(Input::touches(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

}  // namespace

void DlgMenu::Awake() {
    if (Toggle* t = m_turnOffSound.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgMenu::OnTurnOffSound);
    if (Slider* s = m_sliderPadScale.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgMenu::OnPadScaleChanged);
    if (Slider* s = m_sliderCameraAngle.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgMenu::OnCameraAngleChanged);
    if (Slider* s = m_sliderCameraDstn.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgMenu::OnCameraDstnChanged);
    if (Slider* s = m_sliderUIScale.get())
        s->onValueChanged += Delegate<void(float)>(this, &DlgMenu::OnUIScaleChanged);
    // Continue and Close share one handler, so closing with either button also resumes play.
    for (const WidgetRef<Button>* btn : {&m_btnContinue, &m_btnClose})
        if (Button* b = btn->get()) b->onClick += Delegate<void()>(this, &DlgMenu::OnBnContinue);
    if (Button* b = m_btnMainMenu.get()) b->onClick += Delegate<void()>(this, &DlgMenu::OnBnMainMenu);
    if (Button* b = m_btnControls.get()) b->onClick += Delegate<void()>(this, &DlgMenu::OnBnControls);
}

void DlgMenu::OnBnControls() {
    if (openControls) openControls();
}

void DlgMenu::OnEnable() {
    const UserDataMgr& user = UserDataMgr::Instance();
    // These setters raise the change events. The flag makes the handlers return early, so opening
    // the menu neither saves the values again nor applies the sound and camera settings. It must
    // be cleared after the last setter, or later changes by the player would be ignored.
    m_bData2UI = true;
    // The toggle means sound off, so it holds the opposite of the stored setting; OnTurnOffSound
    // inverts it back.
    if (Toggle* t = m_turnOffSound.get()) t->setIsOn(!user.IsSoundEnable());
    if (Slider* s = m_sliderPadScale.get()) s->setValue(user.GetGamePadScale());
    if (Slider* s = m_sliderCameraAngle.get()) s->setValue(user.GetCameraAngle());
    if (Slider* s = m_sliderCameraDstn.get()) s->setValue(user.GetCameraDstn());
    if (Slider* s = m_sliderUIScale.get()) s->setValue(user.GetUIScale());
    m_bData2UI = false;
}

void DlgMenu::Update() {
    DlgBase::Update();
    // A drag may change the size many times, but the dialogs are rescaled once, in the first
    // update with neither mouse button nor finger down.
    if (!m_bUIScalePending || PointerHeld()) return;
    m_bUIScalePending = false;
    UIManager::Instance().ApplyUIScale();
}

void DlgMenu::OnUIScaleChanged(float value) {
    if (m_bData2UI) return;
    UserDataMgr::Instance().SetUIScale(value);
    m_bUIScalePending = true;
}

void DlgMenu::OnTurnOffSound(bool isOn) {
    if (m_bData2UI) return;
    UserDataMgr::Instance().SetSoundEnable(!isOn);
    GameAudio::EnableSound(!isOn);
}

void DlgMenu::OnPadScaleChanged(float value) {
    if (!m_bData2UI) UserDataMgr::Instance().SetGamePadScale(value);
}

void DlgMenu::OnCameraAngleChanged(float value) {
    if (m_bData2UI) return;
    UserDataMgr::Instance().SetCameraAngle(value);
    // The value is already stored at this point, so a scene without a main camera or a
    // CameraFollow loses just the immediate effect.
    if (CameraFollow* follow = MainCameraFollow()) follow->SetFollowAngle(value, true);
}

void DlgMenu::OnCameraDstnChanged(float value) {
    if (m_bData2UI) return;
    UserDataMgr::Instance().SetCameraDstn(value);
    if (CameraFollow* follow = MainCameraFollow()) follow->SetFollowDstn(value, true);
}

void DlgMenu::OnBnContinue() {
    CloseDialog();
    GameFunc::PauseGame(PAUSE_TYPE::PLAY, false);
}

void DlgMenu::OnBnMainMenu() {
    CloseDialog();
    Game* game = Game::Instance();
    // The editor plays no match: leaving it needs no host.
    if (game->gameState() == GAME_STATE::NONE && exitEditor) exitEditor();
    // A guest leaves the room (its bomber leaves the others' match); a room's host closes it, and its
    // guests are told the connection is lost.
    if (!GlobalData::isSinglePlayer || !NetworkFunc::IsHost()) {
        game->ReturnToOwnHost(true);
        return;
    }
    // The state is read here, after exitEditor may have run. ExitGame is sent just when a match
    // exists to be ended.
    if (game->gameState() != GAME_STATE::NONE) GameFunc::SendMsg(MsgDefine::ExitGame, MsgNone{});
    // The start menu is requested before the last map is loaded, which then becomes the scene
    // behind it.
    GameFunc::SendCtrlDialogMsg(std::string(AppConst::DlgStartMenu), true);
    game->LoadLastGame();
}

BG_REGISTER_DIALOG(DlgMenu, DlgBase, BG_FIELD(m_turnOffSound), BG_FIELD(m_sliderPadScale),
                   BG_FIELD(m_sliderCameraAngle), BG_FIELD(m_sliderCameraDstn), BG_FIELD(m_sliderUIScale),
                   BG_FIELD(m_btnContinue), BG_FIELD(m_btnClose), BG_FIELD(m_btnMainMenu),
                   BG_FIELD(m_btnControls))

}  // namespace bg
