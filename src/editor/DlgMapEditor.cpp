/*
 * Connects the tool panel's widgets to the map editor, which holds the real state: operation,
 * create type, play time and undo history. User input goes from a handler to the editor, and the
 * panel is refilled from the editor on enabling and on its change event. While the panel fills its
 * own widgets, m_bData2UI makes the value handlers return at once. Both ways of saving end in
 * ReportSave, either directly or after the name dialog has answered.
 */
#include "editor/DlgMapEditor.h"

#include <charconv>

#include "core/GoFunc.h"
#include "editor/DlgRoleAttribute.h"
#include "editor/ToggleReclick.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "map/MapDataMgr.h"
#include "progress/StringDataMgr.h"
#include "ui/DlgConfirm.h"
#include "ui/DlgInputField.h"
#include "ui/UIManager.h"
#include "world/Game.h"
#include "world/GlobalData.h"
#include "world/MapLayer.h"
#include "world/RoleSprite.h"

namespace bg {
namespace {

constexpr int kDefaultPlayTime = 120;

MapEditor& Editor() {
    return *MapEditor::Instance();
}

}  // namespace

void DlgMapEditor::Awake() {
    // Each table pairs a widget with its handler, and a widget that cannot be resolved is skipped,
    // so a template lacking one still works for the rest.
    const std::pair<WidgetRef<Toggle>*, void (DlgMapEditor::*)(bool)> toggles[] = {
        {&m_toggleSelect, &DlgMapEditor::OnToggleSelect},
        {&m_toggleCreate, &DlgMapEditor::OnToggleCreate},
        {&m_toggleDelete, &DlgMapEditor::OnToggleDelete},
        {&m_toggleShowWalls, &DlgMapEditor::OnToggleShowWalls}};
    for (const auto& [toggle, handler] : toggles)
        if (Toggle* t = toggle->get()) t->onValueChanged += Delegate<void(bool)>(this, handler);
    const std::pair<WidgetRef<Button>*, void (DlgMapEditor::*)()> buttons[] = {
        {&m_btnOtherSettings, &DlgMapEditor::OnBnOtherSettings},
        {&m_btnSave, &DlgMapEditor::OnBnSave},
        {&m_btnSaveAs, &DlgMapEditor::OnBnSaveAs},
        {&m_btnUndo, &DlgMapEditor::OnBnUndo},
        {&m_btnRedo, &DlgMapEditor::OnBnRedo}};
    for (const auto& [button, handler] : buttons)
        if (Button* b = button->get()) b->onClick += Delegate<void()>(this, handler);
    if (InputField* field = m_inputMapTime.get())
        field->onEndEdit += Delegate<void(const std::string&)>(this, &DlgMapEditor::OnMapTimeEndEdit);
    // Create, pressed again while on, opens or closes the kind list.
    if (Toggle* t = m_toggleCreate.get())
        t->gameObject().GetOrAddComponent<ToggleReclick>()->onReclick +=
            Delegate<void()>::Bound(this, [this] {
                if (SceneObject* panel = m_objectListPanel.get()) panel->SetActive(!panel->activeSelf());
            });
}

void DlgMapEditor::OnEnable() {
    // Raised before the first widget is touched. Otherwise switching on the toggles below could
    // run their handlers, and OnToggleCreate would set the operation and flip the kind list merely
    // because the dialog opened.
    m_bData2UI = true;
    // The entries are built once and kept when the dialog is disabled; an empty list, as after a
    // failed load, is tried again at the next enabling.
    if (m_listItems.empty()) BuildObjectList();
    FillPlayTime();
    if (Toggle* t = m_toggleShowWalls.get()) t->setIsOn(true);
    if (Toggle* t = m_toggleSelect.get()) t->setIsOn(Editor().operationType() == OPERATION_TYPE::SELECT);
    if (Toggle* t = m_toggleCreate.get()) t->setIsOn(Editor().operationType() == OPERATION_TYPE::CREATE);
    if (Toggle* t = m_toggleDelete.get()) t->setIsOn(Editor().operationType() == OPERATION_TYPE::DELETE);
    ShowListPanel(false);
    if (RectTransform* settings = m_rtOtherSettings.get()) settings->gameObject().SetActive(false);
    m_bData2UI = false;
    ShowCreateImage();
    // Called by hand once, because changes made before the subscription below raised no refresh
    // here.
    RefreshButtons();
    Editor().onMapChanged += Delegate<void()>(this, &DlgMapEditor::RefreshButtons);
    UIManager::Instance().OpenDialog<DlgRoleAttribute>();
}

// Undoes OnEnable: the change handler goes, and so does the attribute dialog that was opened along
// with this one.
void DlgMapEditor::OnDisable() {
    if (MapEditor::HasInstance())
        Editor().onMapChanged -= Delegate<void()>(this, &DlgMapEditor::RefreshButtons);
    UIManager::Instance().CloseDialog<DlgRoleAttribute>();
}

void DlgMapEditor::BuildObjectList() {
    RectTransform* content = m_objectList.get();
    if (!content) return;
    for (CREATE_TYPE type : EnumValues<CREATE_TYPE>()) {
        auto* entry =
            GoFunc::LoadSceneObject<ListItemEditorObject>(m_templateItem, &content->transform(), true);
        // All entries come from the same template, so when one fails to load the loop gives up on
        // the rest.
        if (!entry) break;
        entry->gameObject().SetActive(true);
        if (Toggle* t = entry->toggle()) {
            t->setGroup(content->GetComponent<ToggleGroup>());
            // Preselects stone in the list only. The callback is attached further down and
            // m_bData2UI is still raised by OnEnable, so the editor's own create type stays as it
            // was.
            if (type == CREATE_TYPE::STONE) t->setIsOn(true);
        }
        entry->SetObjectType(type);
        entry->cbSelectType += Delegate<void(CREATE_TYPE)>(this, &DlgMapEditor::OnSelectCreateType);
        m_listItems.emplace_back(entry);
    }
    ShowListPanel(false);
}

void DlgMapEditor::FillPlayTime() {
    if (InputField* field = m_inputMapTime.get())
        field->SetTextWithoutNotify(std::to_string(Editor().mapPlayTime()));
}

void DlgMapEditor::RefreshButtons() {
    if (Button* b = m_btnUndo.get()) b->setInteractable(Editor().CanUndo());
    if (Button* b = m_btnRedo.get()) b->setInteractable(Editor().CanRedo());
    // An undone play time shows at once, unless the player is typing one.
    if (InputField* field = m_inputMapTime.get(); field && !field->isFocused()) FillPlayTime();
}

void DlgMapEditor::ShowCreateImage() {
    Image* image = m_imgCreateObject.get();
    if (!image) return;
    const CREATE_TYPE type = Editor().createType();
    const RoleSprite& sprites = RoleSprite::Instance();
    // The casts rely on CREATE_TYPE sharing its numbers with ROLE_TYPE for roles and with MAP_ITEM
    // for everything else. Renumbering one of these enums alone would show the wrong icon.
    image->setSprite(IsRoleCreateType(type) ? sprites.GetRoleSprite(static_cast<ROLE_TYPE>(type))
                                            : sprites.GetMapItemSprite(static_cast<MAP_ITEM>(type)));
}

void DlgMapEditor::ShowListPanel(bool bShow) {
    if (SceneObject* panel = m_objectListPanel.get()) panel->SetActive(bShow);
}

void DlgMapEditor::OnSelectCreateType(CREATE_TYPE objectType) {
    if (m_bData2UI) return;
    Editor().setCreateType(objectType);
    ShowCreateImage();
    ShowListPanel(false);
}

void DlgMapEditor::OnToggleSelect(bool isOn) {
    // When one tool replaces another, the toggle going off may report too. Ignoring it lets only
    // the tool switched on set the operation, in whatever order the reports come.
    if (!isOn || m_bData2UI) return;
    Editor().setOperationType(OPERATION_TYPE::SELECT);
    ShowListPanel(false);
}

void DlgMapEditor::OnToggleCreate(bool isOn) {
    if (!isOn || m_bData2UI) return;
    Editor().setOperationType(OPERATION_TYPE::CREATE);
    // Coming from Select or Delete, which hide the list, this flip opens it. Pressing Create while
    // it is already on is handled by the reclick handler from Awake.
    if (SceneObject* panel = m_objectListPanel.get()) panel->SetActive(!panel->activeSelf());
}

void DlgMapEditor::OnToggleDelete(bool isOn) {
    if (!isOn || m_bData2UI) return;
    Editor().setOperationType(OPERATION_TYPE::DELETE);
    ShowListPanel(false);
}

void DlgMapEditor::OnBnOtherSettings() {
    if (RectTransform* settings = m_rtOtherSettings.get())
        settings->gameObject().SetActive(!settings->gameObject().activeSelf());
}

// The whole text must be a number: "90" gives 90, while "90s" stops at the "s" before the end and
// gives 120. Empty text, a leading space, "-5" and a number too large for an int give 120 as well.
int DlgMapEditor::ParsePlayTime(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A time the map tool would refuse (zero or less) counts as no number.
    if (ec != std::errc() || ptr != end || value <= 0) return kDefaultPlayTime;
    return value;
}

void DlgMapEditor::OnMapTimeEndEdit(const std::string& text) {
    if (m_bData2UI) return;
    Editor().setMapPlayTime(ParsePlayTime(text));
    // Writes back what the editor now holds, so an entry such as "abc" does not stay in the field.
    FillPlayTime();
}

void DlgMapEditor::OnToggleShowWalls(bool isOn) {
    if (m_bData2UI) return;
    if (MapLayer* map = MapLayer::Instance()) map->ShowWallItem(isOn);
}

void DlgMapEditor::OnBnSave() {
    // A map without a name cannot be saved yet; the save then happens in OnInputMapNameFinish once
    // a name has been given.
    if (Editor().mapName().empty()) {
        AskMapName("save");
        return;
    }
    ReportSave(Editor().SaveMap());
}

void DlgMapEditor::OnBnSaveAs() {
    AskMapName("save as");
}

void DlgMapEditor::OnBnUndo() {
    Editor().Undo();
}

void DlgMapEditor::OnBnRedo() {
    Editor().Redo();
}

void DlgMapEditor::AskMapName(const std::string& title) {
    // The answer comes after this method has returned, and the dialog may be destroyed by then.
    // The callback therefore holds a reference it can test, not a bare pointer.
    const Ref<DlgMapEditor> self(this);
    DlgInputField::Ask(
        title, "Enter map name:",
        [self](const std::string& name) {
            if (DlgMapEditor* dlg = self.get()) dlg->OnInputMapNameFinish(name);
        },
        nullptr, Editor().mapName());
}

void DlgMapEditor::OnInputMapNameFinish(const std::string& mapName) {
    if (mapName.empty()) return;
    // The name is checked before anything is stored, so a refused one leaves both the selection in
    // GlobalData and the editor's map name unchanged.
    if (const std::string problem = MapDataMgr::MapNameProblem(mapName); !problem.empty()) {
        DlgConfirm::ShowMessage("MsgMapNameRefused",
                                StringDataMgr::GetString(StringDataMgr::MsgMapNameRefused, mapName, problem));
        return;
    }
    GlobalData::selectCustomMap = mapName;
    GlobalData::isSelectStage = false;
    Editor().setMapName(mapName);
    ReportSave(Editor().SaveMap());
}

void DlgMapEditor::ReportSave(const MapSaveResult& result) {
    if (!result.saved) {
        // A failed save that carries no error text ends without a message.
        if (!result.error.empty())
            DlgConfirm::ShowMessage("MsgSaveMapError",
                                    StringDataMgr::GetString(StringDataMgr::MsgSaveMapError, result.error));
        return;
    }
    std::string text = StringDataMgr::GetString(StringDataMgr::MsgSaveMapFinish);
    // Warnings do not make a save fail; each adds a line below the success text.
    for (const std::string& warning : result.warnings)
        text += "\n" + StringDataMgr::GetString(StringDataMgr::MsgSaveMapWarning, warning);
    DlgConfirm::ShowMessage(StringDataMgr::GetString(StringDataMgr::MsgSaveMapFinish), text);
    Game::ShowInterstitialAD(0.5f);
}

BG_REGISTER_DIALOG(DlgMapEditor, DlgBase, BG_FIELD(m_objectList), BG_FIELD(m_templateItem),
                   BG_FIELD(m_objectListPanel), BG_FIELD(m_imgCreateObject), BG_FIELD(m_rtOtherSettings),
                   BG_FIELD(m_inputMapTime), BG_FIELD(m_toggleShowWalls), BG_FIELD(m_toggleSelect),
                   BG_FIELD(m_toggleCreate), BG_FIELD(m_toggleDelete), BG_FIELD(m_btnOtherSettings),
                   BG_FIELD(m_btnSave), BG_FIELD(m_btnSaveAs), BG_FIELD(m_btnUndo), BG_FIELD(m_btnRedo))

}  // namespace bg
