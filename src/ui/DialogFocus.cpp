/*
 * Runs the keyboard and controller focus of the topmost dialog. Step does the work once a frame:
 * it finds that dialog, repairs the focus when the dialog changed or the control can no longer be
 * used, then turns at most one input into a close, cycle, press or move. Focus changes go through
 * SetFocus, which keeps the outline in step with m_focus. Dialog, control and outline are held as
 * Refs, because they can be destroyed between frames.
 */
#include "ui/DialogFocus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/DlgBase.h"
#include "ui/StepSlider.h"
#include "ui/UIManager.h"

namespace bg {
namespace {

constexpr float kStickLean = 0.5f;
// Controls whose centres differ by less than this (screen pixels) stand in one row.
constexpr float kRowTolerance = 24;
const Color kOutlineColor{1.0f, 0.82f, 0.25f, 1};
constexpr float kOutlineWidth = 8;
constexpr float kOutlineGap = 10;

// Averages two opposite corners. Controls lists nothing without a RectTransform, so the zero is a
// fallback for a focus that the template named.
Vector2 Centre(const Selectable& control) {
    const auto* rt = control.GetComponent<RectTransform>();
    if (!rt) return Vector2::zero;
    const auto corners = RectTransformUtility::ScreenCorners(*rt);
    return (corners[0] + corners[2]) * 0.5f;
}

bool AnyPadButtonDown(PadButton button) {
    for (int pad : Input::connectedPads())
        if (Input::GetPadButtonDown(pad, button)) return true;
    return false;
}

// An outline around the control, drawn over it, taking no pointer hits.
SceneObject* MakeOutline(Selectable& control) {
    SceneObject* go = SceneObject::Create("KeyFocus", &control.transform());
    auto* rt = go->AddComponent<RectTransform>();
    // The anchors span the whole control and the offsets push each side out by kOutlineGap, so the
    // frame fits a control of any size.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setOffsetMin({-kOutlineGap, -kOutlineGap});
    rt->setOffsetMax({kOutlineGap, kOutlineGap});
    struct Bar {
        Vector2 anchorMin, anchorMax, pivot, size;
    };
    // Top, bottom, left and right. A size of 0 keeps a bar exactly as long as its edge; the pivot
    // lies on the edge, so the thickness grows inward. With a gap of 10 and a width of 8, 2 units
    // stay free between bar and control.
    const std::array<Bar, 4> bars{{
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, kOutlineWidth}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, kOutlineWidth}},
        {{0, 0}, {0, 1}, {0, 0.5f}, {kOutlineWidth, 0}},
        {{1, 0}, {1, 1}, {1, 0.5f}, {kOutlineWidth, 0}},
    }};
    for (const Bar& b : bars) {
        SceneObject* bar = SceneObject::Create("Edge", &go->transform());
        auto* brt = bar->AddComponent<RectTransform>();
        brt->setAnchorMin(b.anchorMin);
        brt->setAnchorMax(b.anchorMax);
        brt->setPivot(b.pivot);
        brt->setSizeDelta(b.size);
        brt->setAnchoredPosition(Vector2::zero);
        auto* image = bar->AddComponent<Image>();
        image->setColor(kOutlineColor);
        image->setRaycastTarget(false);
    }
    return go;
}

}  // namespace

DlgBase* DialogFocus::TopDialog() {
    Canvas* canvas = UIManager::Instance().GetMainCanvas();
    if (!canvas) return nullptr;
    Transform& root = canvas->transform();
    // Later siblings are drawn on top, so the search runs from the last child. The index is
    // unsigned: testing before the decrement ends the loop after child 0.
    for (size_t i = root.childCount(); i-- > 0;) {
        SceneObject& go = root.GetChild(i)->gameObject();
        if (!go.activeInHierarchy()) continue;
        DlgBase* dlg = go.GetComponent<DlgBase>();
        // A closed dialog may still be playing its exit; skipping it lets the one beneath take the
        // focus at once.
        if (!dlg || dlg->isClosed()) continue;
        if (dlg->TakesKeyFocus()) return dlg;
        // Such a panel hides the dialogs beneath it from the keys. A panel that neither takes
        // focus nor steers is passed over.
        if (dlg->SteersWithKeys()) return nullptr;
    }
    return nullptr;
}

std::vector<Selectable*> DialogFocus::Controls(const DlgBase& dlg) {
    std::vector<GraphicEntry> arranged;  // lists and layouts place their children when gathered
    // Called for its side effect, the entries are not read. Centres measured before it could
    // belong to a layout that is not placed yet.
    Canvas::CollectGraphics(arranged);
    std::vector<Selectable*> controls;
    for (Selectable* s : dlg.gameObject().GetComponentsInChildren<Selectable>())
        if (s->IsInteractable() && s->GetComponent<RectTransform>()) controls.push_back(s);
    std::vector<std::pair<Vector2, Selectable*>> placed;
    for (Selectable* s : controls)
        placed.emplace_back(Centre(*s), s);
    // Screen y grows upward, so the larger y comes first. Centres at y 500 and 490 differ by less
    // than 24 and are ordered by x; at 500 and 470 the upper one comes first.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (std::fabs(a.first.y - b.first.y) >= kRowTolerance) return a.first.y > b.first.y;
        return a.first.x < b.first.x;
    });
    for (size_t i = 0; i < placed.size(); ++i)
        controls[i] = placed[i].second;
    return controls;
}

Selectable* DialogFocus::CloseControl(DlgBase& dlg) {
    for (const char* name : {"BtnClose", "BtnCancel"}) {
        Transform* t = dlg.GetTransformByInfo(name);
        Selectable* s = t ? t->gameObject().GetComponent<Selectable>() : nullptr;
        // A BtnClose that cannot be pressed does not end the search; BtnCancel is still tried.
        if (s && s->IsInteractable()) return s;
    }
    return nullptr;
}

Selectable* DialogFocus::DefaultFocus(DlgBase& dlg) const {
    if (!dlg.defaultFocus().empty())
        if (Transform* t = dlg.GetTransformByInfo(dlg.defaultFocus()))
            if (Selectable* s = t->gameObject().GetComponent<Selectable>(); s && s->IsInteractable())
                return s;
    // Also reached when the named control is missing or cannot be used. The close button is chosen
    // only if it is the sole control.
    const std::vector<Selectable*> controls = Controls(dlg);
    const Selectable* close = CloseControl(dlg);
    for (Selectable* s : controls)
        if (s != close) return s;
    return controls.empty() ? nullptr : controls.front();
}

void DialogFocus::SetFocus(Selectable* control) {
    // Asking again for the focused control does nothing while its outline exists; a lost outline
    // is built anew.
    if (control == m_focus.get() && (!control || m_outline)) return;
    // The outline is a child of the previous control and would stay visible there if it were not
    // destroyed.
    if (SceneObject* old = m_outline.get()) Engine::Instance().Destroy(old);
    m_outline.reset();
    m_focus = control;
    if (!control) return;
    m_outline = MakeOutline(*control);
    // Text typed goes to a focused input field.
    if (dynamic_cast<InputField*>(control)) control->Select();
}

void DialogFocus::Move(Vector2 way) {
    DlgBase* dlg = m_dialog.get();
    Selectable* from = m_focus.get();
    if (!dlg) return;
    // Without a focus the first direction only places one, it does not move on from it.
    if (!from) return SetFocus(DefaultFocus(*dlg));
    // A slider uses up left and right even at the end of its range, so the arrows leave it only up
    // or down.
    if (auto* slider = dynamic_cast<Slider*>(from); slider && way.x != 0) {
        const auto* stepped = dynamic_cast<StepSlider*>(slider);
        // A StepSlider's own step comes first, then 1 for whole numbers, else a tenth of the
        // range: from 0 to 1 the step is 0.1, and 0.95 moved right is clamped to 1.
        const float step = stepped                  ? stepped->stepSize()
                           : slider->wholeNumbers() ? 1.0f
                                                    : (slider->maxValue() - slider->minValue()) / 10;
        slider->setValue(std::clamp(slider->value() + way.x * step, slider->minValue(), slider->maxValue()));
        return;
    }
    const Vector2 here = Centre(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Controls(*dlg)) {
        if (s == from) continue;
        const Vector2 d = Centre(*s) - here;
        // The way is a unit vector along one axis, so this is the distance in that direction;
        // controls level with the focus or behind it are skipped.
        const float along = d.x * way.x + d.y * way.y;
        if (along <= 1) continue;
        const float across = std::fabs(d.x * way.y - d.y * way.x);
        // Sideways distance counts double, to favour controls straight ahead. Going right, one at
        // (100, 0) scores 100 and beats one at (60, 30), which scores 60 + 2 * 30 = 120.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // With nothing that way the focus stays; it does not wrap round as Cycle does.
    if (best) SetFocus(best);
}

void DialogFocus::Cycle(int step) {
    DlgBase* dlg = m_dialog.get();
    if (!dlg) return;
    const std::vector<Selectable*> controls = Controls(*dlg);
    if (controls.empty()) return;
    const auto it = std::find(controls.begin(), controls.end(), m_focus.get());
    const int n = static_cast<int>(controls.size());
    // Without a listed focus, forward starts before the first control (-1 + 1 = 0) and backward
    // starts at 0, which wraps to the last.
    const int at = it == controls.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - controls.begin());
    // A remainder in C++ can be negative, hence the added n: with 4 controls, 0 - 1 gives -1, then
    // 3.
    SetFocus(controls[static_cast<size_t>(((at + step) % n + n) % n)]);
}

// Does not test IsInteractable itself; Step passes it only controls that were checked in the same
// frame.
void DialogFocus::Press(Selectable& control) {
    if (auto* button = dynamic_cast<Button*>(&control))
        button->onClick.Invoke();
    else if (auto* toggle = dynamic_cast<Toggle*>(&control))
        toggle->setIsOn(!toggle->isOn());
    else
        control.Select();
}

Vector2 DialogFocus::PolledWay() {
    struct Way {
        KeyCode key;
        PadButton button;
        Vector2 way;
    };
    static constexpr std::array<Way, 4> kWays{{
        {KeyCode::LeftArrow, PadButton::DPadLeft, {-1, 0}},
        {KeyCode::RightArrow, PadButton::DPadRight, {1, 0}},
        {KeyCode::UpArrow, PadButton::DPadUp, {0, 1}},
        {KeyCode::DownArrow, PadButton::DPadDown, {0, -1}},
    }};
    // One direction at most is returned; with several pressed at once the table's order decides.
    for (const Way& w : kWays)
        if (Input::GetKeyDown(w.key) || AnyPadButtonDown(w.button)) return w.way;
    // A stick steers once each time it leans past the mark.
    Vector2 stick = Vector2::zero;
    for (int pad : Input::connectedPads()) {
        const Vector2 lean(Input::GetPadAxis(pad, PadAxis::LeftX), Input::GetPadAxis(pad, PadAxis::LeftY));
        // The first controller that leans far enough wins. Its lean is snapped to the stronger
        // axis, with ties going to the vertical: (0.6, 0.4) becomes (1, 0).
        if (lean.magnitude() >= kStickLean) {
            stick = std::fabs(lean.x) > std::fabs(lean.y) ? Vector2(lean.x > 0 ? 1.0f : -1.0f, 0)
                                                          : Vector2(0, lean.y > 0 ? 1.0f : -1.0f);
            break;
        }
    }
    // A held stick equals the stored one and gives nothing. Storing the centred stick as well is
    // what lets the next lean in the same direction count.
    const bool fresh = stick != Vector2::zero && stick != m_lastStick;
    m_lastStick = stick;
    return fresh ? stick : Vector2::zero;
}

void DialogFocus::Step() {
    // Each dialog's Update calls this, and so does TakesEscape; without the guard one key press
    // would be handled several times in a frame.
    if (m_frame == Time::frameCount()) return;
    m_frame = Time::frameCount();
    DlgBase* top = TopDialog();
    if (top != m_dialog.get()) {
        m_dialog = top;
        // With no dialog left, the null clears both focus and outline.
        SetFocus(top ? DefaultFocus(*top) : nullptr);
    } else if (top && (!m_focus || !m_focus->IsInteractable())) {
        SetFocus(DefaultFocus(*top));
    }
    if (!top) return;
    if (top->HoldsKeys()) {
        if (Input::GetKeyDown(KeyCode::Escape)) m_escapeFrame = m_frame;
        return;
    }
    // Typing in a focused input field keeps its keys; Escape still leaves.
    const bool typing = m_focus && dynamic_cast<InputField*>(m_focus.get());
    if (Input::GetKeyDown(KeyCode::Escape) || AnyPadButtonDown(PadButton::B)) {
        if (Selectable* close = CloseControl(*top)) {
            // The mark lasts for the frame even if the press closes the dialog, so TakesEscape can
            // still answer true.
            m_escapeFrame = m_frame;
            Press(*close);
        }
        // Also reached without a close button: Escape and B then press nothing, but the frame's
        // other keys are still left out.
        return;
    }
    if (Input::GetKeyDown(KeyCode::Tab)) {
        Cycle(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1);
        return;
    }
    // Space is a character while typing, so there only Return, keypad Enter and A press.
    const bool press = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                       (!typing && Input::GetKeyDown(KeyCode::Space)) || AnyPadButtonDown(PadButton::A);
    if (press) {
        if (Selectable* focus = m_focus.get()) Press(*focus);
        return;
    }
    const Vector2 way = PolledWay();
    // While typing, left and right are left to the input field; up and down still leave it.
    if (way != Vector2::zero && !(typing && way.x != 0)) Move(way);
}

bool DialogFocus::TakesEscape() {
    // Must come before the comparison: it sets m_frame to the current frame, and before the first
    // Step both marks are -1 and would match.
    Step();
    if (m_escapeFrame == m_frame) return true;
    DlgBase* top = m_dialog.get();
    return top && CloseControl(*top);
}

}  // namespace bg
