/*
 * Keeps the choices as plain members that the widget handlers update at once, so they are current
 * whenever OK is pressed or an accessor is called. A toggle's event carries only a bool, so each
 * ground toggle has its own small handler that adds the ground type and passes both to OnGround.
 */
#pragma once
// The new-map dialog: width and height on sliders, the ground on five toggles; OK leaves the menus
// and starts editing a new map of that size.
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "map/MapEnums.h"
#include "ui/DlgBase.h"

namespace bg {

class DlgSetMapSize : public DlgBase {
    BG_COMPONENT(DlgSetMapSize)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgSetMapSize"}); }

    void OnWidthChanged(float value);
    void OnHeightChanged(float value);
    void OnGround1(bool isOn) { OnGround(isOn, GROUND_TYPE::TYPE1); }
    void OnGround2(bool isOn) { OnGround(isOn, GROUND_TYPE::TYPE2); }
    void OnGround3(bool isOn) { OnGround(isOn, GROUND_TYPE::TYPE3); }
    void OnGround4(bool isOn) { OnGround(isOn, GROUND_TYPE::TYPE4); }
    void OnGround5(bool isOn) { OnGround(isOn, GROUND_TYPE::TYPE5); }
    void OnBnOK();
    void OnBnCancel();

    // A reference to the live member: later slider moves show through it, so copy the value to
    // keep it.
    const Vector2& mapSize() const { return m_mapSize; }
    GROUND_TYPE groundType() const { return m_groundType; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnGround(bool isOn, GROUND_TYPE groundType);

    WidgetRef<Text> m_textWidth{this, "Panel/WidthValue"};
    WidgetRef<Text> m_textHeight{this, "Panel/HeightValue"};
    WidgetRef<Slider> m_sliderWidth{this, "Panel/Width"};
    WidgetRef<Slider> m_sliderHeight{this, "Panel/Height"};
    WidgetRef<Toggle> m_toggleGround1{this, "Panel/Grounds/Ground1"};
    WidgetRef<Toggle> m_toggleGround2{this, "Panel/Grounds/Ground2"};
    WidgetRef<Toggle> m_toggleGround3{this, "Panel/Grounds/Ground3"};
    WidgetRef<Toggle> m_toggleGround4{this, "Panel/Grounds/Ground4"};
    WidgetRef<Toggle> m_toggleGround5{this, "Panel/Grounds/Ground5"};
    WidgetRef<Button> m_btnOK{this, "Panel/BtnOK"};
    WidgetRef<Button> m_btnCancel{this, "Panel/BtnCancel"};
    // Width in x and height in y, held as floats but cut to whole numbers by the handlers.
    Vector2 m_mapSize{14, 14};
    // Starting with a valid ground lets OK work even if no toggle was touched.
    GROUND_TYPE m_groundType = GROUND_TYPE::TYPE1;
};

}  // namespace bg
