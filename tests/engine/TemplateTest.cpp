/*
 * Loads object templates from JSON files in the test data and checks the objects built from them,
 * the messages for broken ones, and which resource paths are accepted. Three component classes,
 * each derived from the one before, are registered with their fields so that templates can name
 * them. The base class notes in Awake what it can already see, which shows that fields and
 * children are in place before the first hook runs. Loading and instantiating are separate steps:
 * a template that fails to load gives null and leaves no object behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/math/Vector3.h"

namespace bg {

class AbstractTemplateProbe : public Component {
    BG_COMPONENT(AbstractTemplateProbe)
public:
    // Stays at -1 until Awake runs, so it also tells whether Awake has run at all.
    int hpSeenInAwake = -1;
    bool bodyPresentInAwake = false;

protected:
    void Awake() override {
        // Copies the value as it is at this moment. The default of 1 here would mean that the
        // template's fields were set too late.
        hpSeenInAwake = m_nHp;
        // Looks for a child, which can succeed only if the whole tree is built before Awake is
        // called.
        bodyPresentInAwake = transform().Find("Body") != nullptr;
    }

public:
    float m_fSpeed = 1;
    int m_nHp = 1;
};

class TemplateProbe : public AbstractTemplateProbe {
    BG_COMPONENT(TemplateProbe)
public:
    std::string m_strLabel;
    Vector3 m_vOffset{0, 0, 0};
};

class DerivedTemplateProbe : public TemplateProbe {
    BG_COMPONENT(DerivedTemplateProbe)
public:
    bool m_bExtra = false;
};

// Each registration lists its own fields and names its direct base, and the fields of the bases
// are found through that chain. The first is registered as abstract, so a template cannot ask for
// it by name.
BG_REGISTER_ABSTRACT_COMPONENT(AbstractTemplateProbe, Component, BG_FIELD(m_fSpeed), BG_FIELD(m_nHp))
BG_REGISTER_COMPONENT(TemplateProbe, AbstractTemplateProbe, BG_FIELD(m_strLabel), BG_FIELD(m_vOffset))
BG_REGISTER_COMPONENT(DerivedTemplateProbe, TemplateProbe, BG_FIELD(m_bExtra))

namespace {

class TemplateTest : public ::testing::Test {
protected:
    // The world is given the assets folder of the test data, and resource paths such as
    // "Prefab/Good" count from there.
    test::TestWorld world{std::string(BLASTGRID_TEST_DATA) + "/assets"};
};

TEST_F(TemplateTest, InstantiateSetsFieldsAndTransformsBeforeAwake) {
    auto tmpl = Resources::LoadTemplate("Prefab/Good");
    ASSERT_TRUE(tmpl);
    SceneObject* go = Instantiate(*tmpl);
    ASSERT_NE(go, nullptr);
    auto* probe = go->GetComponent<TemplateProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->m_fSpeed, 2.5f);
    EXPECT_EQ(probe->m_nHp, 3);
    EXPECT_EQ(probe->m_strLabel, "hero");
    EXPECT_EQ(probe->m_vOffset, Vector3(0, 1, 0));
    EXPECT_EQ(probe->hpSeenInAwake, 3);
    EXPECT_TRUE(probe->bodyPresentInAwake);
    EXPECT_EQ(go->layer(), Layers::NameToLayer("Terrain"));
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
    // Facing +x instead of +z shows that the template's rotation was applied.
    EXPECT_EQ(go->transform().forward(), Vector3(1, 0, 0));

    Transform* hidden = go->transform().Find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->gameObject().activeSelf());
    // The child is inactive from the start, so its component exists with Awake still to come.
    EXPECT_EQ(hidden->gameObject().GetComponent<TemplateProbe>()->hpSeenInAwake, -1);  // not awake yet
    EXPECT_EQ(go->transform().Find("Body")->lossyScale(), Vector3(2, 2, 2));
}

// Also sets a field that was registered two classes up, m_fSpeed, next to the class's own
// m_bExtra.
TEST_F(TemplateTest, InheritedFieldsAndTheCacheAndAParent) {
    auto parent = SceneObject::Create("Parent");
    parent->transform().setPosition({5, 0, 0});
    auto tmpl = Resources::LoadTemplate("Prefab/Derived");
    ASSERT_TRUE(tmpl);
    // A second load returns the same template object, not an equal copy.
    EXPECT_EQ(tmpl, Resources::LoadTemplate("Prefab/Derived"));
    SceneObject* go = Instantiate(*tmpl, &parent->transform());
    auto* probe = go->GetComponent<DerivedTemplateProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_FLOAT_EQ(probe->m_fSpeed, 4.f);
    EXPECT_TRUE(probe->m_bExtra);
    EXPECT_EQ(go->transform().parent(), &parent->transform());
    // The parent stands at x = 5 and the new object lands on the same spot, so its placement
    // counts from the parent.
    EXPECT_EQ(go->transform().position(), Vector3(5, 0, 0));
}

TEST_F(TemplateTest, BrokenTemplatesAreRefusedNamingTheFileAndTheFault) {
    const struct {
        const char* path;
        const char* fault;
    } cases[] = {
        {"Prefab/Broken/UnknownComponent", "unknown component \"NoSuchComponent\""},
        {"Prefab/Broken/UnknownField", "has no field \"m_fSped\""},
        {"Prefab/Broken/WrongFieldType", "field \"m_nHp\""},
        {"Prefab/Broken/ShortVector", "member \"position\""},
        {"Prefab/Broken/UnknownMember", "unknown member \"colour\""},
        {"Prefab/Broken/ChildWithoutName", "without a \"name\""},
        {"Prefab/Broken/AbstractComponent", "is abstract"},
        {"Prefab/Broken/Truncated", "not valid JSON"},
        {"Prefab/Broken/NotAnObject", "must be a JSON object"},
        {"Prefab/Missing", "no template at \"Prefab/Missing\""},
    };
    for (const auto& c : cases) {
        // One capture per case, so the count of errors below starts from zero each time.
        test::LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate(c.path), nullptr) << c.path;
        // Exactly one error per broken file. The assertion also ends the test before front() could
        // be called on an empty list.
        ASSERT_EQ(log.Count(LogType::Error), 1u) << c.path;
        const std::string& line = log.lines().front().message;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
        // The missing template has no file to name, so for that case the message alone is checked.
        if (std::string(c.path) != "Prefab/Missing") {
            // Turns "Prefab/Broken/Truncated" into "Broken/Truncated.json", the part of the file's
            // path that the message must contain.
            const std::string file = std::string(c.path).substr(std::string("Prefab/").size()) + ".json";
            EXPECT_NE(line.find(file), std::string::npos) << "names the file: " << line;
        }
    }
    // Loading alone must not create objects, and neither may a load that fails halfway.
    EXPECT_EQ(world.engine().objectCount(), 0u);
}

// Paths are refused by their form. "Prefab/../Prefab/Good" would lead back to a file that exists,
// yet it is turned down for its dots.
TEST_F(TemplateTest, ResourcePathsStayInsideTheAssetsFolder) {
    for (const char* path : {"../assets/Prefab/Good", "/etc/passwd", "Prefab/../Prefab/Good", "",
                             "Prefab//Good", "Prefab\\Good"}) {
        EXPECT_FALSE(Resources::FindFile(path, {".json", ""}).has_value()) << path;
    }
    // The plain spelling is found, so the refusals above are not due to a missing file.
    EXPECT_TRUE(Resources::FindFile("Prefab/Good", {".json"}).has_value());
    EXPECT_TRUE(Resources::LoadText("Prefab/Good").has_value());
}

}  // namespace
}  // namespace bg
