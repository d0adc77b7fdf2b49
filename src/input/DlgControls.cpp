/*
 * Makes a line of slot buttons per action and drives rebinding as a small state machine around
 * m_capture. Pressing a slot sets m_capture through BeginCapture; Update then polls the input
 * through StepCapture until a new binding, a clear or a cancel ends the wait. The bindings
 * themselves live in the InputBindings singleton, and Refresh redraws slots and prompt from there.
 * MakeLines must have filled m_lines before Refresh has any slot to draw.
 */
#include "input/DlgControls.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "input/ControlTexts.h"
#include "ui/UIStyle.h"

namespace bg {
namespace {

constexpr const char* kSlotNames[DlgControls::kSlots] = {"Key1", "Key2", "Pad"};
constexpr size_t kLinesPerColumn = 5;
constexpr float kColumnX = 450;
constexpr float kTopLineY = 220;
constexpr float kLineStep = 110;

}  // namespace

void DlgControls::Awake() {
    if (Button* b = m_btnReset.get()) b->onClick += Delegate<void()>(this, &DlgControls::OnBnReset);
    for (const WidgetRef<Button>* btn : {&m_btnBack, &m_btnClose})
        if (Button* b = btn->get()) b->onClick += Delegate<void()>(this, &DlgControls::OnBnBack);
    MakeLines();
}

void DlgControls::MakeLines() {
    RectTransform* parent = m_rtLines.get();
    const auto tmpl = Resources::LoadTemplate(m_templateLine);
    if (!parent || !tmpl) {
        Log::Error("DlgControls: the lines of the controls page cannot be made ({}).", m_templateLine);
        return;
    }
    size_t i = 0;
    for (InputAction action : EnumValues<InputAction>()) {
        SceneObject* go = Instantiate(*tmpl, &parent->transform());
        // The first five lines go left, the next five right: i = 2 lands at (-450, 0) and i = 7 at
        // (450, 0). An index of 10 would fall on the place of 5, so the layout holds ten actions.
        const float x = i < kLinesPerColumn ? -kColumnX : kColumnX;
        const float y = kTopLineY - kLineStep * static_cast<float>(i % kLinesPerColumn);
        if (auto* rt = go->GetComponent<RectTransform>()) rt->setAnchoredPosition({x, y});
        ++i;
        if (Transform* name = go->transform().Find("Name"))
            if (Text* text = name->gameObject().GetComponent<Text>())
                text->setText(ControlTexts::ActionName(action));
        Line line{action, {}, {}};
        for (size_t slot = 0; slot < kSlots; ++slot) {
            Transform* cell = go->transform().Find(kSlotNames[slot]);
            if (!cell) continue;
            Button* button = cell->gameObject().GetComponent<Button>();
            // The lambda copies action and slot, because the loop's own variables are gone when
            // the click comes.
            if (button)
                button->onClick +=
                    Delegate<void()>::Lambda([this, action, slot] { BeginCapture(action, slot); });
            line.buttons[slot] = button;
            if (Transform* label = cell->Find("Label"))
                line.texts[slot] = label->gameObject().GetComponent<Text>();
        }
        m_lines.push_back(std::move(line));
    }
}

void DlgControls::OnEnable() {
    DlgBase::OnEnable();
    m_capture.reset();
    Refresh();
}

void DlgControls::OnDisable() {
    m_capture.reset();
    DlgBase::OnDisable();
}

void DlgControls::BeginCapture(InputAction action, size_t slot) {
    if (slot >= kSlots) return;
    // The key or button that pressed the slot this frame is not its new binding.
    m_capture = Capture{action, slot, Time::frameCount()};
    Refresh();
}

void DlgControls::EndCapture() {
    m_capture.reset();
    Refresh();
}

void DlgControls::OnBnReset() {
    // A waiting slot is dropped first, so that a key pressed later does not overwrite the restored
    // defaults.
    m_capture.reset();
    InputBindings::Instance().ResetToDefaults();
    Refresh();
}

void DlgControls::OnBnBack() {
    CloseDialog();
}

void DlgControls::Update() {
    DlgBase::Update();
    StepCapture();
    // Also catches bindings changed outside this page, and skips the redraw while the revision
    // stands still.
    if (InputBindings::Instance().revision() != m_shownRevision) Refresh();
}

void DlgControls::StepCapture() {
    if (!m_capture || m_capture->frame == Time::frameCount()) return;
    InputBindings& bindings = InputBindings::Instance();
    const Capture c = *m_capture;
    // Escape, Delete and Backspace are tested before the search for a new key, so during a wait
    // they cancel or clear and are not bound.
    if (Input::GetKeyDown(KeyCode::Escape)) return EndCapture();
    if (Input::GetKeyDown(KeyCode::Delete) || Input::GetKeyDown(KeyCode::Backspace)) {
        // PadButton::Guide stands for no button here, as KeyCode::None does for keys; the search
        // below therefore skips it.
        if (c.slot == kPadSlot)
            bindings.SetPadButton(c.action, PadButton::Guide);
        else
            bindings.SetKey(c.action, c.slot, KeyCode::None);
        return EndCapture();
    }
    if (c.slot == kPadSlot) {
        // Any connected controller may supply the button. Other keyboard keys are ignored while
        // the pad slot waits.
        for (int pad : Input::connectedPads())
            for (PadButton button : EnumValues<PadButton>())
                if (button != PadButton::Guide && Input::GetPadButtonDown(pad, button)) {
                    bindings.SetPadButton(c.action, button);
                    return EndCapture();
                }
        return;
    }
    // A reserved key is passed over and the wait goes on. If two keys go down in one frame, the
    // one EnumValues lists first wins.
    for (KeyCode key : EnumValues<KeyCode>())
        if (key != KeyCode::None && !InputBindings::IsReservedKey(key) && Input::GetKeyDown(key)) {
            bindings.SetKey(c.action, c.slot, key);
            return EndCapture();
        }
}

Button* DlgControls::SlotButton(InputAction action, size_t slot) const {
    for (const Line& line : m_lines)
        if (line.action == action && slot < kSlots) return line.buttons[slot].get();
    return nullptr;
}

std::string DlgControls::SlotText(InputAction action, size_t slot) const {
    // The waiting slot shows an ellipsis, though its old binding stays in force until a new one is
    // set.
    if (m_capture && m_capture->action == action && m_capture->slot == slot) return "…";
    const ActionBinding& b = InputBindings::Instance().Get(action);
    return slot == kPadSlot ? InputBindings::PadLabel(b.padButton) : InputBindings::KeyLabel(b.keys[slot]);
}

bool DlgControls::SlotInConflict(InputAction action, size_t slot) const {
    const InputBindings& bindings = InputBindings::Instance();
    const ActionBinding& mine = bindings.Get(action);
    // SharesSlot is asked for this slot alone, so a line whose first key clashes does not turn red
    // in its other slots for that.
    for (InputAction other : bindings.Conflicts(action))
        if (mine.SharesSlot(slot, bindings.Get(other))) return true;
    return false;
}

std::string DlgControls::promptText() const {
    const Text* prompt = m_textPrompt.get();
    return prompt ? prompt->text() : std::string();
}

void DlgControls::Refresh() {
    const InputBindings& bindings = InputBindings::Instance();
    m_shownRevision = bindings.revision();
    std::string conflict;
    for (const Line& line : m_lines) {
        for (size_t slot = 0; slot < kSlots; ++slot) {
            if (Text* text = line.texts[slot].get()) text->setText(SlotText(line.action, slot));
            if (Button* button = line.buttons[slot].get())
                UIStyle::Apply(button->gameObject(), SlotInConflict(line.action, slot)
                                                         ? UIStyle::Style::ButtonDestructive
                                                         : UIStyle::Style::Field);
        }
        if (conflict.empty()) conflict = ControlTexts::Conflict(bindings, line.action);
    }
    // A wait for input outranks a conflict, which outranks the idle text. Of several conflicts,
    // the one of the earliest line is shown.
    if (Text* prompt = m_textPrompt.get())
        prompt->setText(m_capture ? ControlTexts::PressKeyFor(m_capture->action, m_capture->slot == kPadSlot)
                        : !conflict.empty() ? conflict
                                            : ControlTexts::Idle());
}

BG_REGISTER_DIALOG(DlgControls, DlgBase, BG_FIELD(m_rtLines), BG_FIELD(m_textPrompt), BG_FIELD(m_btnReset),
                   BG_FIELD(m_btnBack), BG_FIELD(m_btnClose), BG_FIELD(m_templateLine))

}  // namespace bg
