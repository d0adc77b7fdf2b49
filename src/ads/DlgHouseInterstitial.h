#pragma once
// The house service's interstitial: a full-screen page about one of the game's modes or features,
// picked at random among the template's "Features"; its close button appears after m_closeDelay
// seconds of real time. Closing it in any way reports the close once.
#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgHouseInterstitial : public DlgBase {
    BG_COMPONENT(DlgHouseInterstitial)
public:
    static auto Attributes() {
        return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgHouseInterstitial"});
    }

    // Starts a showing; a showing still open is closed first.
    void Present(std::function<void()> onClosed);
    void OnBnClose();

    bool isCloseShown() const;
    // The feature shown, an index into "Features".
    int feature() const { return m_feature; }

protected:
    void Awake() override;
    void OnExit() override;
    void Update() override;

private:
    void ShowRandomFeature();
    void RefreshClose();
    void Finish();

    WidgetRef<Button> m_btnClose{this, "BtnClose"};
    WidgetRef<SceneObject> m_objCloseIn{this, "Panel/CloseIn"};
    WidgetRef<Text> m_textCloseIn{this, "Panel/CloseIn/Label"};
    WidgetRef<SceneObject> m_features{this, "Features"};
    float m_closeDelay = 3;
    double m_tmShown = 0;
    int m_feature = -1;
    std::function<void()> m_onClosed;
};

}  // namespace bg
