/*
 * Fills bilingual sentence patterns with the labels of the keys and buttons bound at the moment of
 * the call. The public methods choose an entry of one static table, small helpers turn bindings
 * into label lists, and the Text overloads look the pattern up and put the labels into its
 * numbered places. Finished texts are not kept, so a caller has to ask again after a binding
 * changes.
 */
#include "input/ControlTexts.h"

#include "progress/StringDataMgr.h"

namespace bg {
namespace {

const StringTable& Table() {
    using L = TextLanguage;
    // Built on the first call and kept from then on; the language initialises such a static once
    // even if threads meet here.
    static const StringTable table = [] {
        StringTable t;
        auto add = [&t](std::string_view key, const char* english, const char* chinese) {
            t[std::string(key)] = {{L::English, english}, {L::Chinese, chinese}};
        };
        add("Up", "Up", "上");
        add("Down", "Down", "下");
        add("Left", "Left", "左");
        add("Right", "Right", "右");
        add("Bomb", "Bomb", "炸弹");
        add("Attack2", "Second attack", "攻击二");
        add("Shortcut1", "Buy shoe", "购买鞋子");
        add("Shortcut2", "Buy bomb", "购买炸弹");
        add("Shortcut3", "Buy blast length", "购买火力");
        add("Pause", "Pause", "暂停");
        // Both languages must use the same place numbers, since one argument list serves either.
        add("PressKey", "Press a key for {0}.  Esc: cancel   Delete: clear",
            "请按下{0}的新按键。Esc：取消　Delete：清除");
        add("PressButton", "Press a controller button for {0}.  Esc: cancel   Delete: clear",
            "请按下{0}的手柄按钮。Esc：取消　Delete：清除");
        add("Conflict", "{0} plays both {1} and {2}.", "{0}同时用于{1}和{2}。");
        add("Idle", "Choose a key or button, then press the new one.", "选择一个按键，然后按下新的按键。");
        add("HintsKeyboard", "Move: {0}    Bomb: {1}    Fire 2: {2}    Items: {3}    Pause: {4}    Quit: Esc",
            "移动：{0}    炸弹：{1}    攻击二：{2}    道具：{3}    暂停：{4}    退出：Esc");
        add("HintsController",
            "Move: left stick or {0}    Bomb: {1}    Fire 2: {2}    Items: {3}    Pause: {4}",
            "移动：左摇杆或{0}    炸弹：{1}    攻击二：{2}    道具：{3}    暂停：{4}");
        add("HintsTouch", "Move: drag on the left    Bomb: the round button    Items: the bar below",
            "移动：在左侧拖动    炸弹：圆形按钮    道具：下方的道具栏");
        add("Or", " or ", "或");
        add("Arrows", "arrows", "方向键");
        add("DPad", "d-pad", "十字键");
        return t;
    }();
    return table;
}

std::string Text(std::string_view key) {
    return StringDataBase::GetString(Table(), key);
}

// The pattern is known only at run time, so fmt::runtime skips the compile-time check, and a place
// number without an argument throws. A call with a key alone picks the plain overload above, which
// does no formatting.
template <typename... A>
std::string Text(std::string_view key, A&&... args) {
    return fmt::format(fmt::runtime(Text(key)), std::forward<A>(args)...);
}

// The bound keys of one slot, "J" or "J or Space" over both.
std::string Keys(const ActionBinding& b) {
    std::string out;
    for (KeyCode key : b.keys) {
        if (key == KeyCode::None) continue;
        if (!out.empty()) out += Text("Or");
        out += InputBindings::KeyLabel(key);
    }
    return out.empty() ? InputBindings::KeyLabel(KeyCode::None) : out;
}

// The four directions' keys of a slot in the order W A S D reads; "arrows" for the arrow keys.
std::string MoveKeys(const InputBindings& bindings, size_t slot) {
    constexpr InputAction kOrder[] = {InputAction::Up, InputAction::Left, InputAction::Down,
                                      InputAction::Right};
    constexpr KeyCode kArrows[] = {KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::DownArrow,
                                   KeyCode::RightArrow};
    bool arrows = true, none = true;
    std::string out;
    for (size_t i = 0; i < 4; ++i) {
        const KeyCode key = bindings.Get(kOrder[i]).keys[slot];
        arrows = arrows && key == kArrows[i];
        none = none && key == KeyCode::None;
        if (!out.empty()) out += ' ';
        out += InputBindings::KeyLabel(key);
    }
    // A slot with no direction bound gives an empty string, which lets KeyHints drop it. If just
    // one direction is unbound, its place shows the label of KeyCode::None.
    return none ? std::string() : arrows ? Text("Arrows") : out;
}

std::string Buttons(const InputBindings& bindings, std::initializer_list<InputAction> actions) {
    std::string out;
    for (InputAction a : actions) {
        if (!out.empty()) out += ' ';
        out += InputBindings::PadLabel(bindings.Get(a).padButton);
    }
    return out;
}

}  // namespace

std::string ControlTexts::ActionName(InputAction action) {
    // The enumerator's name is the table key, so a renamed or added action needs a matching entry
    // in Table().
    return Text(EnumName(action));
}

std::string ControlTexts::PressKeyFor(InputAction action, bool padButton) {
    return Text(padButton ? "PressButton" : "PressKey", ActionName(action));
}

std::string ControlTexts::Conflict(const InputBindings& bindings, InputAction action) {
    const std::vector<InputAction> others = bindings.Conflicts(action);
    if (others.empty()) return {};
    const ActionBinding& mine = bindings.Get(action);
    const ActionBinding& theirs = bindings.Get(others.front());
    // The pad label stands unless a key slot is shared; the first shared key then replaces it, so
    // a key clash is named before a button clash. Further actions in conflict are left out.
    std::string what = InputBindings::PadLabel(mine.padButton);
    for (size_t slot = 0; slot < ActionBinding::kKeySlots; ++slot)
        if (mine.SharesSlot(slot, theirs)) {
            what = InputBindings::KeyLabel(mine.keys[slot]);
            break;
        }
    return Text("Conflict", what, ActionName(action), ActionName(others.front()));
}

std::string ControlTexts::Idle() {
    return Text("Idle");
}

std::string ControlTexts::KeyHints(InputDevice device, const InputBindings& bindings) {
    using A = InputAction;
    if (device == InputDevice::Touch) return Text("HintsTouch");
    if (device == InputDevice::Controller) {
        // One direction moved off its own d-pad button makes the hint list four labels in place of
        // the single word.
        const bool dpad = bindings.Get(A::Up).padButton == PadButton::DPadUp &&
                          bindings.Get(A::Down).padButton == PadButton::DPadDown &&
                          bindings.Get(A::Left).padButton == PadButton::DPadLeft &&
                          bindings.Get(A::Right).padButton == PadButton::DPadRight;
        return Text(
            "HintsController", dpad ? Text("DPad") : Buttons(bindings, {A::Up, A::Left, A::Down, A::Right}),
            Buttons(bindings, {A::Bomb}), Buttons(bindings, {A::Attack2}),
            Buttons(bindings, {A::Shortcut1, A::Shortcut2, A::Shortcut3}), Buttons(bindings, {A::Pause}));
    }
    std::string move = MoveKeys(bindings, 0);
    // An empty slot adds no separator: W A S D in the first and the arrow keys in the second give
    // "W A S D or arrows", and an empty first slot gives "arrows".
    if (const std::string second = MoveKeys(bindings, 1); !second.empty())
        move = move.empty() ? second : move + Text("Or") + second;
    std::string items;
    for (A a : {A::Shortcut1, A::Shortcut2, A::Shortcut3}) {
        if (!items.empty()) items += ' ';
        // Items show their first key slot alone, while Keys() joins both slots for the other
        // actions.
        items += InputBindings::KeyLabel(bindings.Get(a).keys[0]);
    }
    return Text("HintsKeyboard", move, Keys(bindings.Get(A::Bomb)), Keys(bindings.Get(A::Attack2)), items,
                Keys(bindings.Get(A::Pause)));
}

}  // namespace bg
