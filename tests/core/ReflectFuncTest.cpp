/*
 * Checks the delegate, attribute and stack trace helpers of ReflectFunc. The delegate tests bind
 * listeners to components in a TestWorld, destroy some of those components at once and look at
 * which listeners still count as bound. The attribute tests look up types in the tuples that
 * static Attributes() functions return. The trace tests capture through functions outside the
 * unnamed namespace, which pass their text back in g_trace. Listeners append to g_heard, which is
 * not cleared between tests, so an exact comparison needs a single test that invokes them.
 */
#include "core/ReflectFunc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "TestWorld.h"

namespace bg {

// Frames with external linkage, so that the stack capture can name them. They return nothing: a
// returned std::string would add an ABI tag to the demangled name.
std::string g_trace;

// Inlining would merge this frame into its caller, and a trace with skip 0 must begin here.
// Storing the result after the call also rules out a tail call, which could drop the frame.
[[gnu::noinline]] void TraceFromNamedFrame(int skip, int depth) {
    g_trace = ReflectFunc::GetStackTrace(skip, depth);
}

template <typename T>
struct TraceHolder {
    [[gnu::noinline]] static void Capture(int depth) { g_trace = ReflectFunc::GetStackTrace(0, depth); }
};

namespace {

std::vector<std::string> g_heard;

void StaticHear(int v) {
    g_heard.push_back("static " + std::to_string(v));
}

class Ear : public Component {
public:
    explicit Ear(std::string tag) : m_tag(std::move(tag)) {}
    void Hear(int v) { g_heard.push_back(m_tag + " " + std::to_string(v)); }

private:
    std::string m_tag;
};

using Listener = Delegate<void(int)>;

Ear* NewEar(const char* tag) {
    return SceneObject::Create(tag)->AddComponent<Ear>(tag);
}

TEST(ReflectFuncTest, IsDelegateEmpty) {
    test::TestWorld world;
    Ear* ear = NewEar("ear");
    const Listener none;
    // The cast selects the function pointer type, giving a delegate that was built from a function
    // and still has nothing to call.
    const Listener nullFunction(static_cast<void (*)(int)>(nullptr));
    const Listener function(&StaticHear);
    const Listener method(ear, &Ear::Hear);

    // A bare nullptr offers nothing to deduce the signature from, so it is spelled out.
    EXPECT_TRUE(ReflectFunc::IsDelegateEmpty<void(int)>(nullptr));
    EXPECT_TRUE(ReflectFunc::IsDelegateEmpty(&none));
    EXPECT_TRUE(ReflectFunc::IsDelegateEmpty(&nullFunction));
    EXPECT_FALSE(ReflectFunc::IsDelegateEmpty(&function));
    EXPECT_FALSE(ReflectFunc::IsDelegateEmpty(&method));
    world.engine().DestroyImmediate(ear);
    EXPECT_TRUE(ReflectFunc::IsDelegateEmpty(&method));
}

TEST(ReflectFuncTest, ClearInvalidDelegateKeepsTheLiveListenersInOrder) {
    test::TestWorld world;
    Ear* early = NewEar("early");
    Ear* kept = NewEar("kept");
    Ear* late = NewEar("late");
    Event<int> event;
    event += Listener(early, &Ear::Hear);
    event += Listener(&StaticHear);
    event += Listener(kept, &Ear::Hear);
    event += Listener();
    event += Listener::Lambda([](int v) { g_heard.push_back("lambda " + std::to_string(v)); });
    event += Listener(late, &Ear::Hear);
    // With these two gone, dead entries stand at the front and the back, and the default-built one
    // in between, so three of six remain.
    world.engine().DestroyImmediate(early);
    world.engine().DestroyImmediate(late);

    const auto cleaned = ReflectFunc::ClearInvalidDelegate(event);
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->size(), 3u);
    cleaned->Invoke(7);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"static 7", "kept 7", "lambda 7"}));
    EXPECT_EQ(event.size(), 6u) << "the original is left as it was";
}

TEST(ReflectFuncTest, ClearInvalidDelegateGivesNoneWhenNothingRemains) {
    test::TestWorld world;
    Ear* a = NewEar("a");
    Event<int> deadOnly;
    deadOnly += Listener(a, &Ear::Hear);
    deadOnly += Listener();
    world.engine().DestroyImmediate(a);

    EXPECT_FALSE(ReflectFunc::ClearInvalidDelegate(deadOnly));
    EXPECT_FALSE(ReflectFunc::ClearInvalidDelegate(Event<int>{}));
}

struct PathAttribute {
    std::string path;
};
struct OrderAttribute {
    int order = 0;
};
struct SpecialPathAttribute : PathAttribute {};
struct UnusedAttribute {};

struct AttributedBase {
    static auto Attributes() { return std::make_tuple(PathAttribute{"base"}, OrderAttribute{1}); }
};
// The tuple is path "own", path "base", order 1: a search from the front meets "own" first and
// still reaches the base's order.
struct OwnAttributes : AttributedBase {
    static auto Attributes() {
        return std::tuple_cat(std::make_tuple(PathAttribute{"own"}), AttributedBase::Attributes());
    }
};
struct InheritsAttributes : AttributedBase {};
struct SubtypeFirst {
    static auto Attributes() {
        // The inner braces fill the PathAttribute base. Standing first, this entry would win with
        // "special" if derived types counted as matches.
        return std::make_tuple(SpecialPathAttribute{{"special"}}, PathAttribute{"plain"});
    }
};
struct NoAttributes {};

TEST(ReflectFuncTest, GetAttributeFindsTheFirstOfExactlyThatType) {
    // The extra parentheses keep the macro from taking the comma between the template arguments as
    // its own.
    EXPECT_EQ((ReflectFunc::GetAttribute<PathAttribute, OwnAttributes>().value().path), "own");
    EXPECT_EQ((ReflectFunc::GetAttribute<OrderAttribute, OwnAttributes>().value().order), 1)
        << "appended from the base";
    EXPECT_EQ((ReflectFunc::GetAttribute<PathAttribute, InheritsAttributes>().value().path), "base");
    EXPECT_EQ((ReflectFunc::GetAttribute<PathAttribute, SubtypeFirst>().value().path), "plain")
        << "a subtype is not a match";
    EXPECT_EQ((ReflectFunc::GetAttribute<SpecialPathAttribute, SubtypeFirst>().value().path), "special");

    EXPECT_FALSE((ReflectFunc::GetAttribute<UnusedAttribute, OwnAttributes>()));
    EXPECT_FALSE((ReflectFunc::GetAttribute<PathAttribute, NoAttributes>()));
}

std::string Trace(int skip, int depth) {
    TraceFromNamedFrame(skip, depth);
    return g_trace;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ReflectFuncTest, GetStackTraceNamesTheCallerOneFramePerLine) {
    using ::testing::EndsWith;
    using ::testing::HasSubstr;
    using ::testing::Not;

    const std::string text = Trace(0, 0);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), 2u) << text;
    // The last scope separator is cut to a single colon, parting the scope from the function:
    // bg::TraceFromNamedFrame becomes bg:TraceFromNamedFrame.
    EXPECT_THAT(lines.front(), EndsWith(" bg:TraceFromNamedFrame(int, int)(at :0)"));
    const std::regex form(R"(\S+ .*:.+\(at :0\))");  // no file or line information is available
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, form)) << line;

    // Neither the scope separator nor the parentheses inside template arguments split the name.
    TraceHolder<std::pair<int, void (*)(int)>>::Capture(1);
    const std::string nested = g_trace;
    // This check ends, and the next begins, with a closing bracket, so a space between the two
    // brackets is accepted either way.
    EXPECT_THAT(nested, HasSubstr(" bg::TraceHolder<std::pair<int, void (*)(int)>"));
    EXPECT_THAT(nested, EndsWith(">:Capture(int)(at :0)\n"));

    EXPECT_THAT(Trace(1, 0), Not(HasSubstr("TraceFromNamedFrame"))) << "the caller's frame skipped";
}

TEST(ReflectFuncTest, GetStackTraceDepthLimitsTheLines) {
    const std::vector<std::string> one = Lines(Trace(0, 1));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_THAT(one.front(), ::testing::HasSubstr("TraceFromNamedFrame"));
    EXPECT_LE(Lines(Trace(0, 3)).size(), 3u);
    // A depth of 0 sets no limit. More than three lines here shows that the cap of three above had
    // something to cut.
    EXPECT_GT(Lines(Trace(0, 0)).size(), 3u);
}

}  // namespace
}  // namespace bg
