/*
 * Hooks the pause panel's two buttons to their handlers: Continue passes false to PauseGame for
 * PLAY and leaves the panel open, while Close sends nothing and leaves the pause as it is.
 */
#include "ui/DlgContinue.h"

#include "net/GameFunc.h"

namespace bg {

void DlgContinue::Awake() {
    if (Button* btn = m_btnContinue.get()) btn->onClick += Delegate<void()>(this, &DlgContinue::OnBnContinue);
    if (Button* btn = m_btnClose.get()) btn->onClick += Delegate<void()>(this, &DlgContinue::OnBnClose);
}

void DlgContinue::OnBnContinue() {
    GameFunc::PauseGame(PAUSE_TYPE::PLAY, false);
}

void DlgContinue::OnBnClose() {
    CloseDialog();
}

BG_REGISTER_DIALOG(DlgContinue, DlgBase, BG_FIELD(m_btnContinue), BG_FIELD(m_btnClose))

}  // namespace bg
