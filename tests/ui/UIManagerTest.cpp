// The dialog manager: one instance per class or per id, raising, hiding, closing (all, with
// exclusions), hooks in their order, animated dialogs that outlive their registration, and failures.
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "ui/DlgAnimate.h"

namespace bg {

// Hooks in the order they ran, across every dialog: "Alpha.enter", ...
std::vector<std::string>& HookLog() {
    // Lives as long as the process and is shared by every test here, so the fixture empties it
    // before each one.
    static std::vector<std::string> log;
    return log;
}

// Put between a test dialog and its real base class. Each hook runs the base version first and
// logs afterwards, so an entry means the base hook has returned. Entries carry the name of the
// scene object, not the dialog's id.
template <typename Base>
class Logged : public Base {
public:
    void OnEnter() override {
        Base::OnEnter();
        HookLog().push_back(this->gameObject().name() + ".enter");
    }
    void OnResume() override {
        Base::OnResume();
        HookLog().push_back(this->gameObject().name() + ".resume");
    }
    void OnExit() override {
        Base::OnExit();
        HookLog().push_back(this->gameObject().name() + ".exit");
    }
};

// The attributes are variadic so that a class can have several of them in its tuple, as DlgAsk
// does.
#define BG_TEST_DIALOG(Name, Base, ...)                                   \
    class Name : public Logged<Base> {                                    \
        BG_COMPONENT(Name)                                                \
    public:                                                               \
        static auto Attributes() { return std::make_tuple(__VA_ARGS__); } \
    };                                                                    \
    BG_REGISTER_COMPONENT(Name, Base)

// DlgAsk alone has MultiInstanceAttribute, so it is the one class here that OpenMultiDialog
// accepts. DlgMissing names a template that the fixture does not write.
BG_TEST_DIALOG(DlgAlpha, DlgBase, TemplatePathAttribute{"UIPrefabs/DlgAlpha"})
BG_TEST_DIALOG(DlgBeta, DlgBase, TemplatePathAttribute{"UIPrefabs/DlgBeta"})
BG_TEST_DIALOG(DlgSticky, DlgBase, TemplatePathAttribute{"UIPrefabs/DlgSticky"})
BG_TEST_DIALOG(DlgAsk, DlgBase, TemplatePathAttribute{"UIPrefabs/DlgAsk"}, MultiInstanceAttribute{})
BG_TEST_DIALOG(DlgZoom, DlgAnimate, TemplatePathAttribute{"UIPrefabs/DlgZoom"})
BG_TEST_DIALOG(DlgBare, DlgBase, TemplatePathAttribute{"UIPrefabs/DlgBare"})
BG_TEST_DIALOG(DlgMissing, DlgBase, TemplatePathAttribute{"UIPrefabs/Nowhere"})

// No attributes at all.
class DlgNoPath : public DlgBase {
    BG_COMPONENT(DlgNoPath)
};
BG_REGISTER_COMPONENT(DlgNoPath, DlgBase)

namespace {

// Writes small dialog templates, opens them through the UIManager singleton and watches three
// things: what the manager returns for a class or an id, the order of the canvas's children, and
// the hook log. Closing takes a dialog out of the manager at once, while its object lives on until
// the end of the frame or of its exit animation, so tests hold a Ref to see when it really goes.
class UIManagerTest : public test::DialogFixture {
protected:
    UIManagerTest() {
        HookLog().clear();
        for (const char* name : {"DlgAlpha", "DlgBeta", "DlgAsk"})
            WriteTemplate(std::string("UIPrefabs/") + name,
                          DialogJson(name, R"({"type": ")" + std::string(name) + R"("})"));
        // The exemption from closing all is set in the template's data, not in the class.
        WriteTemplate("UIPrefabs/DlgSticky",
                      DialogJson("DlgSticky", R"({"type": "DlgSticky", "m_ignoreCloseAll": true})"));
        // The 0.4 seconds set here are what the time steps in the animation test are measured
        // against.
        WriteTemplate("UIPrefabs/DlgZoom",
                      DialogJson("DlgZoom", R"({"type": "DlgZoom", "m_animateDuration": 0.4})"));
        // Has no dialog component on purpose, so the manager has to add one when it opens DlgBare.
        WriteTemplate("UIPrefabs/DlgBare", DialogJson("DlgBare", ""));
    }
    UIManager& ui = UIManager::Instance();
};

TEST_F(UIManagerTest, OpeningTwiceGivesTheSameDialogResumedAndRaised) {
    DlgAlpha* alpha = ui.OpenDialog<DlgAlpha>();
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->transform().parent(), &canvas->transform());
    DlgBeta* beta = ui.OpenDialog<DlgBeta>();
    EXPECT_EQ(canvas->transform().children().back(), &beta->transform()) << "a new dialog goes on top";
    EXPECT_EQ(ui.OpenDialog<DlgAlpha>(), alpha);
    EXPECT_EQ(canvas->transform().children().back(), &alpha->transform()) << "reopening raises it";
    // Reopening an open dialog resumes it and does not enter it a second time.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"DlgAlpha.enter", "DlgBeta.enter", "DlgAlpha.resume"}));
    EXPECT_EQ(ui.GetDialog<DlgAlpha>(), alpha);
    EXPECT_EQ(ui.GetDialog(typeid(DlgBeta)), beta);
    EXPECT_EQ(ui.GetDialog<DlgSticky>(), nullptr);

    // A Ref turns false once its object is destroyed, so it can be tested after the raw pointer
    // has become invalid.
    const Ref<DlgAlpha> closed(alpha);
    alpha->CloseDialog();
    EXPECT_EQ(ui.GetDialog<DlgAlpha>(), nullptr);
    EXPECT_TRUE(closed) << "a handler of the dialog may be running: it goes at the end of the frame";
    world.StepFrames(1);
    EXPECT_FALSE(closed);
    DlgAlpha* again = ui.OpenDialog<DlgAlpha>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(HookLog().back(), "DlgAlpha.enter") << "a new instance, entered again";
}

TEST_F(UIManagerTest, MultiInstanceDialogsAreOnePerId) {
    DlgAsk* quit = ui.OpenMultiDialog<DlgAsk>("quit");
    DlgAsk* buy = ui.OpenMultiDialog<DlgAsk>("buy");
    ASSERT_TRUE(quit && buy);
    EXPECT_NE(quit, buy);
    EXPECT_EQ(ui.OpenMultiDialog<DlgAsk>("quit"), quit);
    EXPECT_EQ(quit->idDialog(), "quit");
    EXPECT_EQ(ui.GetMultiDialog<DlgAsk>("buy"), buy);
    EXPECT_EQ(ui.GetMultiDialog<DlgAlpha>("buy"), nullptr) << "a dialog of another class";
    EXPECT_EQ(ui.GetMultiDialog(""), nullptr);
    EXPECT_EQ(ui.OpenMultiDialog<DlgAsk>(""), nullptr);
    // The two ways of opening do not mix: a class without the attribute is refused here, and
    // DlgAsk is not found by class below.
    EXPECT_EQ(ui.OpenMultiDialog<DlgAlpha>("x"), nullptr) << "not a multi-instance class";
    EXPECT_EQ(ui.GetDialog<DlgAsk>(), nullptr) << "multi-instance dialogs are kept by id only";

    // Hiding leaves the dialog registered, and it can be shown again through the dialog itself.
    ui.ShowMultiDialog("buy", false);
    EXPECT_FALSE(buy->gameObject().activeSelf());
    buy->Show(true);
    EXPECT_TRUE(buy->gameObject().activeSelf());

    quit->CloseDialog();
    EXPECT_EQ(ui.GetMultiDialog("quit"), nullptr);
    EXPECT_EQ(HookLog().back(), "DlgAsk.exit");
    ui.OpenMultiDialog<DlgAsk>("sell");
    // "buy" and "sell" are open at this point. Clearing the log drops their enter entries and the
    // exit of "quit", so exactly two exits must follow.
    HookLog().clear();
    ui.CloseAllMultiInstDlg();
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"DlgAsk.exit", "DlgAsk.exit"}));
    EXPECT_EQ(ui.GetMultiDialog("buy"), nullptr);
    EXPECT_EQ(ui.GetMultiDialog("sell"), nullptr);
}

TEST_F(UIManagerTest, CloseAllLeavesTheExcludedTheStickyAndTheMultiInstanceDialogs) {
    DlgAlpha* alpha = ui.OpenDialog<DlgAlpha>();
    DlgBeta* beta = ui.OpenDialog<DlgBeta>();
    DlgSticky* sticky = ui.OpenDialog<DlgSticky>();
    DlgAsk* ask = ui.OpenMultiDialog<DlgAsk>("quit");
    ui.OpenDialog<DlgBare>();
    // Alpha and Bare are the two that may go: Beta is excluded, Sticky is exempt through its
    // template, and "quit" is kept by id.
    ui.CloseAllDialog({typeid(DlgBeta)});
    EXPECT_EQ(ui.GetDialog<DlgAlpha>(), nullptr);
    EXPECT_EQ(ui.GetDialog<DlgBare>(), nullptr);
    EXPECT_EQ(ui.GetDialog<DlgBeta>(), beta);
    EXPECT_EQ(ui.GetDialog<DlgSticky>(), sticky);
    EXPECT_EQ(ui.GetMultiDialog("quit"), ask);
    // Guards against the exit hook running twice for one close.
    EXPECT_EQ(std::count(HookLog().begin(), HookLog().end(), "DlgAlpha.exit"), 1);
    (void)alpha;

    ui.CloseAllDialog();
    EXPECT_EQ(ui.GetDialog<DlgBeta>(), nullptr);
    EXPECT_EQ(ui.GetDialog<DlgSticky>(), sticky) << "m_ignoreCloseAll holds without exclusions too";
    ui.CloseDialog<DlgSticky>();
    EXPECT_EQ(ui.GetDialog<DlgSticky>(), nullptr) << "closing it by name still works";
}

TEST_F(UIManagerTest, AHiddenDialogReopensVisibleRaisedAndResumed) {
    DlgAlpha* alpha = ui.OpenDialog<DlgAlpha>();
    DlgBeta* beta = ui.OpenDialog<DlgBeta>();
    // Beta was opened last and is on top, so the reopening below has to show Alpha, raise it and
    // resume it in one call.
    ui.ShowDialog<DlgAlpha>(false);
    EXPECT_FALSE(alpha->gameObject().activeSelf());
    EXPECT_EQ(ui.GetDialog<DlgAlpha>(), alpha) << "hidden is still open";
    EXPECT_EQ(ui.OpenDialog<DlgAlpha>(), alpha);
    EXPECT_TRUE(alpha->gameObject().activeSelf());
    EXPECT_EQ(canvas->transform().children().back(), &alpha->transform());
    EXPECT_EQ(HookLog().back(), "DlgAlpha.resume");

    // Neither dialog is closed by this, so the same two objects come back afterwards.
    ui.HideAllDialog();
    EXPECT_FALSE(alpha->gameObject().activeSelf());
    EXPECT_FALSE(beta->gameObject().activeSelf());
    ui.ResumeHideDialog();
    EXPECT_TRUE(alpha->gameObject().activeSelf());
    EXPECT_TRUE(beta->gameObject().activeSelf());
    ui.ShowDialog<DlgSticky>(true);  // not open: nothing
    ui.CloseDialog<DlgSticky>();
}

TEST_F(UIManagerTest, AnAnimatedDialogIsUnregisteredAtOnceAndDestroyedWhenItsExitEnds) {
    DlgZoom* zoom = ui.OpenDialog<DlgZoom>();
    ASSERT_NE(zoom, nullptr);
    EXPECT_NEAR(zoom->transform().localScale().x, 0.01f, 1e-6) << "zooms in from a hundredth";
    world.Step(0.5);
    EXPECT_EQ(zoom->transform().localScale(), Vector3::one);

    ui.CloseDialog<DlgZoom>();
    EXPECT_EQ(ui.GetDialog<DlgZoom>(), nullptr);
    // Halfway through the exit of 0.4 seconds, the old dialog is out of the manager but still on
    // the screen.
    world.Step(0.2);
    const Ref<DlgZoom> old(zoom);
    ASSERT_TRUE(old);
    EXPECT_TRUE(zoom->gameObject().activeInHierarchy()) << "still visible, shrinking";
    EXPECT_LT(zoom->transform().localScale().x, 1);
    DlgZoom* fresh = ui.OpenDialog<DlgZoom>();
    EXPECT_NE(fresh, zoom) << "meanwhile a new instance";
    // This makes 0.5 seconds since the close, so the old object is gone. The end of its exit must
    // not take the new instance of the same class with it.
    world.Step(0.3);
    EXPECT_FALSE(old) << "gone once its animation ended";
    EXPECT_TRUE(Ref<DlgZoom>(fresh));
}

TEST_F(UIManagerTest, MissingAttributesAndTemplatesAreLoggedAndOpenNothing) {
    // Has to exist before the dialogs are opened to catch their errors.
    test::LogCapture log;
    EXPECT_EQ(ui.OpenDialog<DlgNoPath>(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "DlgNoPath has no TemplatePathAttribute"));
    EXPECT_EQ(ui.OpenDialog<DlgMissing>(), nullptr);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "loading the template \"UIPrefabs/Nowhere\" of DlgMissing failed"));
    // A template without a dialog component gets one of the class opened.
    DlgBare* bare = ui.OpenDialog<DlgBare>();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->gameObject().name(), "DlgBare");
}

TEST_F(UIManagerTest, WithoutAMainCanvasNothingOpensUntilOneExists) {
    // Destroyed at once rather than at the end of the frame, so the next line already finds no
    // canvas. The fixture's canvas pointer must not be used after this.
    world.engine().DestroyImmediate(&canvas->gameObject());
    EXPECT_EQ(ui.GetMainCanvas(), nullptr);
    EXPECT_EQ(ui.OpenDialog<DlgAlpha>(), nullptr);
    // With no canvas and nothing open, both calls must simply return.
    ui.CloseAllDialog();
    ui.HideAllDialog();
    Canvas* later = Canvas::Create("MainCanvas");
    EXPECT_EQ(ui.GetMainCanvas(), later) << "a canvas made later is found";
    EXPECT_NE(ui.OpenDialog<DlgAlpha>(), nullptr);
}

TEST_F(UIManagerTest, FocusInsideALowerDialogRaisesItAndPointersOverDialogsAreSeen) {
    DlgAlpha* alpha = ui.OpenDialog<DlgAlpha>();
    // The dialogs are moved 500 units to either side so that they do not cover each other and the
    // click reaches Alpha although Beta is on top.
    alpha->GetComponent<RectTransform>()->setAnchoredPosition({-500, 0});
    DlgBeta* beta = ui.OpenDialog<DlgBeta>();
    beta->GetComponent<RectTransform>()->setAnchoredPosition({500, 0});
    EXPECT_EQ(canvas->transform().children().back(), &beta->transform());
    input.Click(At(-500, 0));  // alpha's button
    // One more frame after the click, before the order of the children is checked.
    input.Frame();
    EXPECT_EQ(canvas->transform().children().back(), &alpha->transform());
    // A path and a bare name must lead to the same transform, and an unknown name to null.
    EXPECT_EQ(alpha->GetTransformByInfo("Panel/Button"), alpha->GetTransformByInfo("Button"));
    EXPECT_NE(alpha->GetTransformByInfo("Button"), nullptr);
    EXPECT_EQ(alpha->GetTransformByInfo("Nothing"), nullptr);

    EXPECT_TRUE(ui.IsPointerOverDlg(At(-500, 150)));
    EXPECT_FALSE(ui.IsPointerOverDlg(At(0, 0)));
    // The dialog stays open and visible, but its background no longer takes hits, so the same
    // point stops counting as over a dialog.
    alpha->GetComponent<Image>()->setRaycastTarget(false);
    EXPECT_FALSE(ui.IsPointerOverDlg(At(-500, 150))) << "only where it takes pointer hits";
}

}  // namespace
}  // namespace bg
