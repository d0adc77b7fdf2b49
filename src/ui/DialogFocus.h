#pragma once
// Menus without a mouse: the topmost dialog that takes key focus has one focused control, outlined on
// screen. The arrow keys and a controller's d-pad or left stick move the focus to the nearest control
// that way (left and right change a focused slider), Tab and Shift+Tab go through the controls in
// reading order, Return, Space or the controller's A press the focused control, and Escape or B press
// the dialog's close or cancel button. A dialog takes the focus on the control its template names as
// m_defaultFocus, else on its first control in reading order that is not the close button.
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace bg {

class DlgBase;

class DialogFocus {
public:
    // Once a frame, whoever asks first: follows the topmost dialog and handles this frame's keys.
    void Step();
    // Whether Escape belongs to a dialog this frame (one took it or an open one would), so that it
    // does not also ask to quit.
    bool TakesEscape();

    Selectable* focused() const { return m_focus.get(); }
    DlgBase* focusedDialog() const { return m_dialog.get(); }

    // The controls of a dialog that can take the focus, in reading order.
    static std::vector<Selectable*> Controls(const DlgBase& dlg);
    // The dialog's close or cancel button when it shows one that can be pressed.
    static Selectable* CloseControl(DlgBase& dlg);

private:
    static DlgBase* TopDialog();
    Selectable* DefaultFocus(DlgBase& dlg) const;
    void SetFocus(Selectable* control);
    void Move(Vector2 way);
    void Cycle(int step);
    static void Press(Selectable& control);
    // The direction the arrows, d-pad or stick went to this frame; zero for none.
    Vector2 PolledWay();

    int64_t m_frame = -1;
    int64_t m_escapeFrame = -1;
    Ref<DlgBase> m_dialog;
    Ref<Selectable> m_focus;
    Ref<SceneObject> m_outline;
    Vector2 m_lastStick;
};

}  // namespace bg
