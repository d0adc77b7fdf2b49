/*
 * Shows a choice as a caption and builds its open list from ordinary interface objects, which are
 * destroyed again on closing. Show converts the dropdown's corners to root canvas coordinates,
 * then creates a full-size blocker whose click closes the list, and the list with one button per
 * option. Clicking an option hides the list and passes its index to Set, which clamps it, updates
 * the caption and raises the event. m_list doubles as the open flag.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace bg {
namespace {

// With a size delta of zero, anchors (0, 0) to (1, 1) fill the parent; where the two anchors
// coincide, the caller has to give a size afterwards.
RectTransform* AddRect(SceneObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
    auto* rt = go.AddComponent<RectTransform>();
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(Vector2::zero);
    return rt;
}

// Goes past nested canvases up to the root, so that the list can cover everything there. Null when
// the object stands under no canvas.
RectTransform* RootCanvasRect(const SceneObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas())
            return c->GetComponent<RectTransform>();
    return nullptr;
}

}  // namespace

// The chosen index stays, but the caption is refreshed because an index that had no text may have
// one now.
void Dropdown::AddOptions(const std::vector<std::string>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

// Returns to index 0 without raising onValueChanged.
void Dropdown::ClearOptions() {
    m_options.clear();
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
    // Clamped before the comparison: with three options, 7 becomes 2, and nothing happens if 2 is
    // already chosen. An empty list gives 0.
    index = m_options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(m_options.size()) - 1);
    if (index == m_value) return;
    m_value = index;
    RefreshShownValue();
    // Raised last, so that handlers already find the new value and caption.
    if (notify) onValueChanged.Invoke(index);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = m_captionText.get())
        caption->setText(
            m_value < static_cast<int>(m_options.size()) ? m_options[static_cast<size_t>(m_value)] : "");
}

// Field values loaded from a template do not pass through Set, so the caption is brought in line
// here.
void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The list and blocker are children of the root canvas, not of this object, and would stay on
    // screen without this.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Show();
}

void Dropdown::Show() {
    RectTransform* canvasRect = RootCanvasRect(gameObject());
    const RectTransform* own = GetComponent<RectTransform>();
    if (m_list || !canvasRect || !own || m_options.empty()) return;
    // Where the dropdown stands, in the canvas's coordinates.
    const auto corners = RectTransformUtility::ScreenCorners(*own);
    Vector2 lowerLeft, upperLeft, lowerRight;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, corners[0], lowerLeft) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, corners[1], upperLeft) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, corners[3], lowerRight))
        return;
    // Measured in canvas units, so the list matches the dropdown however deeply it is nested. An
    // item is as tall as the dropdown itself: 40 high with five options makes a list 200 high.
    const float width = lowerRight.x - lowerLeft.x, itemHeight = upperLeft.y - lowerLeft.y;
    const float height = itemHeight * static_cast<float>(m_options.size());

    // Created before the list, because a later sibling is drawn and hit on top: the blocker covers
    // the rest of the canvas, the list covers the blocker.
    SceneObject* blocker = SceneObject::Create("Blocker", &canvasRect->transform());
    AddRect(*blocker, {0, 0}, {1, 1}, {0.5f, 0.5f});
    // Invisible but still a graphic, since interface hit tests look at graphics; without one a
    // click beside the list would reach whatever lies underneath.
    blocker->AddComponent<Image>()->setColor(Color::clear);
    blocker->AddComponent<Button>()->onClick += Delegate<void()>(this, &Dropdown::Hide);
    m_blocker = blocker;

    SceneObject* list = SceneObject::Create("Dropdown List", &canvasRect->transform());
    // Opens downwards if the list's bottom stays on the canvas. With the canvas bottom at -540, a
    // dropdown bottom at -400 and a height of 200, the end would be -600, so it opens upwards from
    // the upper left corner.
    const bool below = lowerLeft.y - height >= canvasRect->rect().y;
    // The anchors sit in the centre because the corners are measured from the canvas's middle.
    // Pivot y 1 hangs the list from its position, 0 stands it on top.
    RectTransform* rt = AddRect(*list, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, below ? 1.0f : 0.0f});
    rt->setAnchoredPosition(below ? lowerLeft : upperLeft);
    rt->setSizeDelta({width, height});
    auto* panel = list->AddComponent<Image>();
    panel->setColor(m_listColor);
    if (const auto* ownImage = GetComponent<Image>()) panel->setCornerRadius(ownImage->cornerRadius());
    for (int i = 0; i < static_cast<int>(m_options.size()); ++i)
        MakeItem(list->transform(), i, width, itemHeight);
    m_list = list;
}

SceneObject* Dropdown::MakeItem(Transform& list, int index, float width, float height) {
    SceneObject* item = SceneObject::Create("Item " + std::to_string(index), &list);
    RectTransform* rt = AddRect(*item, {0, 1}, {0, 1}, {0, 1});
    // Items stack down from the list's top left corner: at height 40, index 2 sits at y = -80.
    rt->setAnchoredPosition({0, -height * static_cast<float>(index)});
    rt->setSizeDelta({width, height});
    item->AddComponent<Image>()->setColor(index == m_value ? m_highlightColor : Color::clear);
    // Hide comes first, so handlers of onValueChanged find the list closed. Picking the option
    // already chosen just closes it, as Set then returns early.
    item->AddComponent<Button>()->onClick += Delegate<void()>::Bound(this, [this, index] {
        Hide();
        setValue(index);
    });
    SceneObject* label = SceneObject::Create("Text", &item->transform());
    RectTransform* lr = AddRect(*label, {0, 0}, {1, 1}, {0.5f, 0.5f});
    // A quarter of the height keeps the text off both ends: 10 units at height 40. The right
    // offset is negative because it is measured inwards from the right edge.
    const float inset = height * 0.25f;
    lr->setOffsetMin({inset, 0});
    lr->setOffsetMax({-inset, 0});
    auto* text = label->AddComponent<Text>();
    text->setText(m_options[static_cast<size_t>(index)]);
    text->setAlignment(TextAnchor::MiddleLeft);
    text->setWrap(false);
    text->setRaycastTarget(false);
    if (const Text* caption = m_captionText.get()) {
        text->setFontSize(caption->fontSize());
        text->setColor(caption->color());
    }
    return item;
}

void Dropdown::Hide() {
    Engine::Instance().Destroy(m_list.get());
    Engine::Instance().Destroy(m_blocker.get());
    // Dropped at once, so that isExpanded reports closed and Show can open a new list straight
    // away.
    m_list.reset();
    m_blocker.reset();
}

BG_REGISTER_COMPONENT(Dropdown, Selectable, BG_FIELD(m_options), BG_FIELD(m_value), BG_FIELD(m_captionText),
                      BG_FIELD(m_listColor), BG_FIELD(m_highlightColor))

}  // namespace bg
