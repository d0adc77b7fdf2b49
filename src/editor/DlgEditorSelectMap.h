#pragma once
// The map editor's map list: choosing a stage or a custom map previews it in the editor behind the
// list; Edit starts editing it (else the map played last), New map asks for the size of a new one.
#include "ui/DlgSelectMap.h"

namespace bg {

class DlgEditorSelectMap : public DlgSelectMap {
    BG_COMPONENT(DlgEditorSelectMap)
public:
    static auto Attributes() { return std::make_tuple(TemplatePathAttribute{"UIPrefabs/DlgEditorSelectMap"}); }

    void OnSelectMap(const ListItemData& data) override;
    void OnBnEdit();
    void OnBnNewMap();

protected:
    void Awake() override;

private:
    void OnBnClose();

    WidgetRef<Button> m_btnEdit{this, "BtnEdit"};
    WidgetRef<Button> m_btnNewMap{this, "BtnNewMap"};
};

}  // namespace bg
