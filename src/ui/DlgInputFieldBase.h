#pragma once
// A box that asks for one line of text: a title, a hint under it, the field, OK and Cancel.
// OK with an empty text does nothing and the box stays open; otherwise the box closes and the OK
// action gets the text. Cancel and the close button close it and run the cancel action. Return
// presses OK. The actions run after the box has closed, so an action may open the next box.
#include <functional>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgInputFieldBase : public DlgBase {
    BG_COMPONENT(DlgInputFieldBase)
public:
    void SetTitle(const std::string& strDlgTitle, const std::string& strHint);
    void SetButtonCallback(std::function<void(const std::string&)> onOk, std::function<void()> onCancel);
    // The text the field starts with (a name to change, say); empty by default.
    void SetText(const std::string& strText);
    std::string text() const;
    // The field takes the keys, so that a name can be typed without a click.
    void FocusInput();

    void OnBnOK();
    // Cancel and the close button.
    void OnBnCancel();

protected:
    DlgInputFieldBase() = default;
    void Awake() override;
    void OnEnable() override { FocusInput(); }
    void Update() override;

    WidgetRef<InputField> m_input{this, "Input"};
    WidgetRef<Text> m_title{this, "Title"};
    WidgetRef<Text> m_textHint{this, "Hint"};
    WidgetRef<Button> m_bnOK{this, "BtnOK"};
    WidgetRef<Button> m_bnCancel{this, "BtnCancel"};
    WidgetRef<Button> m_bnClose{this, "BtnClose"};
    std::function<void(const std::string&)> m_okCallback;
    std::function<void()> m_cancelCallback;
};

}  // namespace bg
