#pragma once
// The controls page of the settings: one line per action with its two keys and its controller
// button. Pressing one of them (click, tap or the focused control's press) waits for the new key or
// button, which then plays the action; Escape cancels, Delete or Backspace empties the slot. Keys or
// buttons that play two actions show in red, with a line saying which. "Reset to defaults" brings
// back the shipped controls. Every change is stored at once.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "input/InputBindings.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgControls : public DlgBase {
    BG_COMPONENT(DlgControls)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgControls"}); }

    // Slots of a line: the two keys, then the controller button.
    static constexpr size_t kPadSlot = ActionBinding::kPadSlot;
    static constexpr size_t kSlots = kPadSlot + 1;

    // Waits for the new key or button of the action's slot.
    void BeginCapture(InputAction action, size_t slot);
    bool isCapturing() const { return m_capture.has_value(); }
    bool HoldsKeys() const override { return isCapturing(); }
    void OnBnReset();
    void OnBnBack();

    // The button of an action's slot, and what it reads.
    Button* SlotButton(InputAction action, size_t slot) const;
    std::string SlotText(InputAction action, size_t slot) const;
    // Whether the slot shows as sharing its key or button with another action.
    bool SlotInConflict(InputAction action, size_t slot) const;
    std::string promptText() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Line {
        InputAction action;
        std::array<Ref<Button>, kSlots> buttons;
        std::array<Ref<Text>, kSlots> texts;
    };
    struct Capture {
        InputAction action;
        size_t slot;
        int64_t frame;
    };
    void MakeLines();
    void Refresh();
    void StepCapture();
    void EndCapture();

    WidgetRef<RectTransform> m_rtLines{this, "Panel/Lines"};
    WidgetRef<Text> m_textPrompt{this, "Panel/Prompt"};
    WidgetRef<Button> m_btnReset{this, "BtnReset"};
    WidgetRef<Button> m_btnBack{this, "BtnBack"};
    WidgetRef<Button> m_btnClose{this, "BtnClose"};
    std::string m_templateLine = "UIPrefabs/ListItemControl";
    std::vector<Line> m_lines;
    std::optional<Capture> m_capture;
    int m_shownRevision = -1;
};

}  // namespace bg
