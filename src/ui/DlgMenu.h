#pragma once
// The in-match menu with the settings (sound, pad size, camera angle and distance, UI size, and the
// controls page), opened from the
// status bars of play and of the editor. Settings are stored as they change; the game camera
// follows the camera settings at once.
#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgMenu : public DlgBase {
    BG_COMPONENT(DlgMenu)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgMenu"}); }
    // Leaves the map editor; installed at start-up (the editor stands above the dialogs).
    static inline std::function<void()> exitEditor;
    // Opens the controls page; installed at start-up (the input settings stand above the dialogs).
    static inline std::function<void()> openControls;

    void OnTurnOffSound(bool isOn);
    void OnPadScaleChanged(float value);
    void OnCameraAngleChanged(float value);
    void OnCameraDstnChanged(float value);
    // Stored at once; the open dialogs follow once no pointer holds the slider (a panel that grew
    // under a dragging finger would move the slider away from it).
    void OnUIScaleChanged(float value);
    // Continue and Close: back to the match.
    void OnBnContinue();
    // Leaves the match, or the map editor when no match runs, for the start menu over the last played
    // map loaded again.
    void OnBnMainMenu();
    void OnBnControls();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    WidgetRef<Toggle> m_turnOffSound{this, "SoundOff"};
    WidgetRef<Slider> m_sliderPadScale{this, "PadScale"};
    WidgetRef<Slider> m_sliderCameraAngle{this, "CameraAngle"};
    WidgetRef<Slider> m_sliderCameraDstn{this, "CameraDstn"};
    WidgetRef<Slider> m_sliderUIScale{this, "UIScale"};
    WidgetRef<Button> m_btnContinue{this, "BtnContinue"};
    WidgetRef<Button> m_btnClose{this, "BtnClose"};
    WidgetRef<Button> m_btnMainMenu{this, "BtnMainMenu"};
    WidgetRef<Button> m_btnControls{this, "BtnControls"};
    // Set while the dialog fills its widgets, so that their change handlers store nothing.
    bool m_bData2UI = false;
    bool m_bUIScalePending = false;
};

}  // namespace bg
