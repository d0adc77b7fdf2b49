/*
 * Shows the stored role, gold and mode over the loaded game and leads on to play, the map list,
 * the editor or LAN play. Role and gold are redrawn by Refresh on opening and on the two messages
 * listened for, whereas the map plate is polled in every Update. Start is hidden on opening and
 * brought back by a routine that waits for a game or an editor map. Everything OnEnable registers
 * or holds is given back in OnDisable.
 */
#include "ui/DlgStartMenu.h"

#include "ads/CustomAnalytics.h"
#include "core/MessageHelper.h"
#include "engine/SceneObject.h"
#include "engine/render/Renderer.h"
#include "progress/UserDataMgr.h"
#include "ui/DlgGameSelectMap.h"
#include "ui/DlgLanGame.h"
#include "ui/DlgRoleSelect.h"
#include "ui/DlgStatusBar.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/RoleSprite.h"

namespace bg {
namespace {

bool IsGameLoaded() {
    return Game::HasInstance() && Game::Instance()->isGameLoaded();
}

bool IsEditorMapLoaded() {
    // The hook is tested before it is called, since calling an empty std::function throws. Until
    // one is installed, no editor map counts as loaded.
    return DlgStartMenu::editorHooks.hasMap && DlgStartMenu::editorHooks.hasMap();
}

}  // namespace

void DlgStartMenu::Awake() {
    if (Button* b = m_btnStart.get()) b->onClick += Delegate<void()>(this, &DlgStartMenu::OnBnStart);
    if (Button* b = m_btnSelectRole.get())
        b->onClick += Delegate<void()>(this, &DlgStartMenu::OnBnSelectRole);
    if (Button* b = m_btnMapEditor.get()) b->onClick += Delegate<void()>(this, &DlgStartMenu::OnBnMapEditor);
    if (Button* b = m_btnSelectMap.get()) b->onClick += Delegate<void()>(this, &DlgStartMenu::OnBnSelectMap);
    if (Button* b = m_btnLan.get()) {
        // Activated from code, whatever state the template leaves the button in.
        b->gameObject().SetActive(true);
        b->onClick += Delegate<void()>(this, &DlgStartMenu::OnBnLan);
    }
    if (Toggle* t = m_toggleStage.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgStartMenu::OnToggleStage);
    if (Toggle* t = m_toggleEndless.get())
        t->onValueChanged += Delegate<void(bool)>(this, &DlgStartMenu::OnToggleEndless);
}

void DlgStartMenu::OnEnable() {
    MessageHelper::AddListener(MessageName::UPDATE_SELECT_ROLE,
                               MessageHandler<>(this, &DlgStartMenu::Refresh));
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(this, &DlgStartMenu::Refresh));
    // A single-player menu plays the stored mode, also after a game of another kind.
    if (GlobalData::isSinglePlayer) GlobalData::gameMode = UserDataMgr::Instance().singlePlayerMode();
    Refresh();
    ShowMode();
    // Hidden on every opening, even over a game already loaded; the routine below shows it as soon
    // as its condition holds.
    if (Button* b = m_btnStart.get()) b->gameObject().SetActive(false);
    StartRoutine(ShowStartWhenLoaded());
    // The stage behind the menu stands still, so that an idle menu is not drawn again.
    Renderer::AddStageHold();
}

// The mirror of OnEnable: one hold is removed for the one added, and the handlers are built from
// the same object and method so that they match those registered.
void DlgStartMenu::OnDisable() {
    Renderer::RemoveStageHold();
    MessageHelper::RemoveListener(MessageName::UPDATE_SELECT_ROLE,
                                  MessageHandler<>(this, &DlgStartMenu::Refresh));
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD, MessageHandler<>(this, &DlgStartMenu::Refresh));
}

void DlgStartMenu::Update() {
    DlgBase::Update();
    const bool loaded = IsGameLoaded();
    if (SceneObject* plate = m_mapPlate.get()) plate->SetActive(loaded);
    // While nothing is loaded the old title stays in the text, but the plate that carries it is
    // hidden.
    if (Text* text = m_textMap.get(); text && loaded)
        text->setText(DlgStatusBar::MapTitle(GlobalData::gameMode, GlobalData::lastLoadIsStage,
                                             GlobalData::lastLoadStage, GlobalData::lastLoadCustomMap));
}

Routine DlgStartMenu::ShowStartWhenLoaded() {
    co_await WaitUntil([] { return IsGameLoaded() || IsEditorMapLoaded(); });
    if (Button* b = m_btnStart.get()) b->gameObject().SetActive(true);
}

// Takes both values from UserDataMgr, so the messages need no arguments and one handler serves
// them both.
void DlgStartMenu::Refresh() {
    const UserDataMgr& user = UserDataMgr::Instance();
    if (Image* image = m_imgSelectRole.get())
        image->setSprite(RoleSprite::Instance().GetRoleSprite(user.lastUserRole()));
    if (Text* text = m_textGold.get()) text->setText(std::to_string(user.goldAmount()));
}

void DlgStartMenu::ShowMode() {
    const bool single = GlobalData::isSinglePlayer;
    if (SceneObject* choice = m_modeChoice.get()) choice->SetActive(single);
    if (!single) return;
    const bool endless = GlobalData::gameMode == GAME_MODE::ENDLESS;
    // Set without notifying, otherwise showing the mode would come back through the toggle
    // handlers into SelectMode. Any mode but ENDLESS appears as Stage.
    if (Toggle* t = m_toggleStage.get()) t->SetIsOnWithoutNotify(!endless);
    if (Toggle* t = m_toggleEndless.get()) t->SetIsOnWithoutNotify(endless);
}

void DlgStartMenu::SelectMode(GAME_MODE mode) {
    // VERSUS is no single-player mode and must not end up in the stored preference.
    if (!GlobalData::isSinglePlayer || mode == GAME_MODE::VERSUS) return;
    GlobalData::gameMode = mode;
    UserDataMgr::Instance().setSinglePlayerMode(mode);
    ShowMode();
}

void DlgStartMenu::OnToggleStage(bool isOn) {
    if (isOn) SelectMode(GAME_MODE::STAGE);
}

void DlgStartMenu::OnToggleEndless(bool isOn) {
    if (isOn) SelectMode(GAME_MODE::ENDLESS);
}

void DlgStartMenu::OnBnStart() {
    CloseDialog();
    UIManager::Instance().CloseDialog<DlgGameSelectMap>();
    // A loaded game takes precedence; the editor map is started only without one. After
    // CloseDialog nothing here touches the dialog's widgets: the game is a singleton and the hooks
    // are static.
    if (IsGameLoaded())
        Game::Instance()->StartGame();
    else if (IsEditorMapLoaded() && editorHooks.startEdit)
        editorHooks.startEdit();
}

void DlgStartMenu::OnBnMapEditor() {
    UIManager::Instance().CloseDialog<DlgGameSelectMap>();
    CustomAnalytics::LogClickBtnMapEditor();
    if (editorHooks.openMapList) editorHooks.openMapList();
}

void DlgStartMenu::OnBnSelectMap() {
    if (DlgGameSelectMap* list = UIManager::Instance().OpenDialog<DlgGameSelectMap>())
        list->ShowStageTab(GlobalData::isSelectStage);
}

void DlgStartMenu::OnBnLan() {
    CloseDialog();
    // Cleared before the LAN dialog opens, so that it already finds multi-player set. OnEnable of
    // this menu then also leaves gameMode alone.
    GlobalData::isSinglePlayer = false;
    UIManager::Instance().OpenDialog<DlgLanGame>();
}

void DlgStartMenu::OnBnSelectRole() {
    UIManager::Instance().OpenDialog<DlgRoleSelect>();
}

BG_REGISTER_DIALOG(DlgStartMenu, DlgBase, BG_FIELD(m_imgSelectRole), BG_FIELD(m_textGold),
                   BG_FIELD(m_btnStart), BG_FIELD(m_btnSelectRole), BG_FIELD(m_btnSelectMap),
                   BG_FIELD(m_btnLan), BG_FIELD(m_btnMapEditor), BG_FIELD(m_modeChoice),
                   BG_FIELD(m_toggleStage), BG_FIELD(m_toggleEndless), BG_FIELD(m_mapPlate),
                   BG_FIELD(m_textMap))

}  // namespace bg
