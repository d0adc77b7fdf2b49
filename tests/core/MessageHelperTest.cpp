/*
 * Checks how MessageHelper delivers a message, posted under an enum id with arguments, to the
 * listeners registered for it. Each listener adds a line to the fixture's `calls` through Record,
 * and a test compares the whole list, so a missing, repeated or misplaced call shows up. A log
 * capture checks which misuses are reported and which pass silently. The tests cover listeners
 * that are equal, of another kind, destroyed or throwing, and changes made during a broadcast.
 * RecursionTest adds a listener that posts its own message again, to find the limit on nesting.
 */
#include "core/MessageHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWorld.h"

namespace bg {

namespace {

// Another enumeration whose member shares UPDATE_GOLD's value.
#define BG_OTHER_EVENT(X) X(GOLD_LOOKALIKE, 10)
// The equal number is the point: an id must be told apart by its enumeration as well as by its
// value.
BG_DEFINE_ENUM(OtherEvent, BG_OTHER_EVENT)

std::vector<std::string>* g_calls = nullptr;

// Writes through a global pointer because free functions and lambdas without captures have no
// access to the fixture. SetUp points it at the running test's list, so it must not be called
// outside a test.
void Record(std::string call) {
    g_calls->push_back(std::move(call));
}

struct PlayerRecord {
    std::string name;
    int team = 0;
};

void StaticGold() {
    Record("static");
}

// A dialog-like listener: an engine object that can be destroyed while registered.
class Panel : public Component {
public:
    // Records the object's name, so a test can see which panel was called.
    void OnGold() { Record(gameObject().name()); }
    void OnAmount(int amount) { Record(gameObject().name() + ":" + std::to_string(amount)); }
    void OnGuid(const std::string& guid) { Record(gameObject().name() + ":" + guid); }
    void OnPlayer(const PlayerRecord& player) { Record(gameObject().name() + ":" + player.name); }
    // Mixes arguments taken by value and by reference, to show that each arrives in its place and
    // with its type.
    void OnFour(int a, float b, std::string c, const PlayerRecord& d) {
        Record(fmt::format("{0}:{1},{2},{3},{4}", gameObject().name(), a, b, c, d.name));
    }
};

// Not a scene object: its liveness comes from its own lifetime.
struct Probe : Object {
    // Records a fixed text. A Probe can be built in storage the test controls, which lets a second
    // one take the address of the first.
    void OnGold() { Record("probe"); }
};

class MessageHelperTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }

    Panel* MakePanel(const std::string& name) { return SceneObject::Create(name)->AddComponent<Panel>(); }
    // Builds a new handler on each call. Handlers for the same object and method compare equal, so
    // a test can remove or repeat a registration without keeping the first handler.
    static MessageHandler<> Gold(Panel* p) { return {p, &Panel::OnGold}; }
    static MessageHandler<int> Amount(Panel* p) { return {p, &Panel::OnAmount}; }

    // Declared before the world and so destroyed after it.
    std::vector<std::string> calls;
    test::TestWorld world;
    // Starts capturing once the world is built.
    test::LogCapture log;
};

using Calls = std::vector<std::string>;

TEST_F(MessageHelperTest, ListenersRunInOrderWithTheArgumentsOfTheirKind) {
    Panel* a = MakePanel("a");
    Panel* b = MakePanel("b");
    // Registered as b, static, a although a was made first, so the expected list shows the order
    // of registration and not that of creation.
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(b));
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(&StaticGold));
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(a));
    MessageHelper::AddListener(MessageName::UPDATE_TEAM_INFO,
                               MessageHandler<const std::string&>(a, &Panel::OnGuid));
    MessageHelper::AddListener(MessageName::PLAYER_ENTER,
                               MessageHandler<const PlayerRecord&>(a, &Panel::OnPlayer));
    MessageHelper::AddListener(
        MessageName::UPDATE_SCORE,
        MessageHandler<int, float, std::string, const PlayerRecord&>(b, &Panel::OnFour));

    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    // A named string and a temporary one must both reach a listener that takes a const reference.
    const std::string guid = "4f1c";
    MessageHelper::Broadcast(MessageName::UPDATE_TEAM_INFO, guid);
    MessageHelper::Broadcast(MessageName::UPDATE_TEAM_INFO, std::string("77aa"));
    MessageHelper::Broadcast(MessageName::PLAYER_ENTER, PlayerRecord{"Ann", 2});
    MessageHelper::Broadcast(MessageName::UPDATE_SCORE, 3, 0.5f, std::string("c"), PlayerRecord{"Bo", 1});

    EXPECT_EQ(calls, (Calls{"b", "static", "a", "a:4f1c", "a:77aa", "a:Ann", "b:3,0.5,c,Bo"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MessageHelperTest, KindsThatDoNotMatchAreRefusedOrNotCalled) {
    Panel* a = MakePanel("a");
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(a));

    // The first listener fixed the kind of this id as one without arguments. A handler that takes
    // an int is refused with a logged exception, which is not thrown to the caller, and the count
    // stays at 1.
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Amount(a));
    EXPECT_TRUE(
        log.Contains(LogType::Exception,
                     "[MessageHelper] Pre-Adding listener for message-UPDATE_GOLD failed, since type should "
                     "be MessageHandler<> but you gave MessageHandler<int>"));
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 1u);

    // Removal checks the kind in the same way and leaves the registered listener in place.
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD, Amount(a));
    EXPECT_TRUE(
        log.Contains(LogType::Exception,
                     "[MessageHelper] Pre-Removing listener for message-UPDATE_GOLD failed, since supported "
                     "type is MessageHandler<> but you try to remove type MessageHandler<int>!"));
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 1u);
    EXPECT_EQ(log.Count(LogType::Exception), 2u);

    // Posting with other arguments, or the same value of another enumeration, reaches nobody silently.
    const size_t linesBefore = log.lines().size();
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD, 5);
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD, std::string("5"));
    MessageHelper::Broadcast(OtherEvent::GOLD_LOOKALIKE);
    MessageHelper::AddListener(MessageName::UPDATE_TEAM_INFO,
                               MessageHandler<const std::string&>(a, &Panel::OnGuid));
    // The listener takes a string, so a post with a record finds nobody. Unlike a wrong
    // registration, a wrong post leaves no line in the log.
    MessageHelper::Broadcast(MessageName::UPDATE_TEAM_INFO, PlayerRecord{"Ann", 1});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.lines().size(), linesBefore);
    // A text literal is posted as a std::string.
    MessageHelper::Broadcast(MessageName::UPDATE_TEAM_INFO, "literal");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MessageHelperTest, AnEqualListenerIsRegisteredOnce) {
    Panel* a = MakePanel("a");
    Panel* b = MakePanel("b");
    // The second round offers three handlers equal to those of the first. They are ignored without
    // a log line, and the order of the first round stays.
    for (int i = 0; i < 2; ++i) {
        MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(a));  // a newly made, equal handler
        MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(&StaticGold));
        MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(b));
    }
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 3u);
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    EXPECT_EQ(calls, (Calls{"a", "static", "b"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MessageHelperTest, ADeadListenerAtTheSameAddressDoesNotKeepANewOneOut) {
    std::optional<Probe> probe;
    probe.emplace();
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(&*probe, &Probe::OnGold));
    // Ends the object's life but keeps its storage, so the registered handler now points to a dead
    // object.
    probe.reset();
    probe.emplace();  // same storage: a handler equal to the dead one, bound to a live object

    // The new handler has the same address and method as the dead one. A check for duplicates that
    // compared these alone would turn it away, and nobody would be called.
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(&*probe, &Probe::OnGold));
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    EXPECT_EQ(calls, (Calls{"probe"}));
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 1u);
}

TEST_F(MessageHelperTest, RemovingTheLastListenerLetsAnotherKindTakeTheId) {
    Panel* a = MakePanel("a");
    Panel* b = MakePanel("b");
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(a));

    // Never added, or an id without entry: nothing changes, nothing is logged.
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD, Gold(b));
    MessageHelper::RemoveListener(MessageName::UPDATE_LIFE, Gold(a));
    // No listener fixed a kind for UPDATE_LIFE, so handlers of either kind can be removed without
    // a complaint.
    MessageHelper::RemoveListener(MessageName::UPDATE_LIFE, Amount(a));
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 1u);
    EXPECT_TRUE(log.lines().empty());

    // With its last listener gone, the id also forgets its kind. That is why the handler taking an
    // int is accepted below, where it would be refused if the kind had stayed.
    MessageHelper::RemoveListener(MessageName::UPDATE_GOLD, Gold(a));
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 0u);
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    EXPECT_TRUE(calls.empty());

    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Amount(b));
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD, 7);
    EXPECT_EQ(calls, (Calls{"b:7"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MessageHelperTest, ListenersOfDestroyedObjectsAreSkippedAndPruned) {
    Panel* gone = MakePanel("gone");
    Panel* kept = MakePanel("kept");
    Panel* owner = MakePanel("owner");
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(gone));
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>(&StaticGold));
    // Bound ties a plain lambda to the life of an object, so it must fall silent when the owner is
    // destroyed, just like a method handler.
    MessageHelper::AddListener(MessageName::UPDATE_GOLD,
                               MessageHandler<>::Bound(owner, [] { Record("bound"); }));
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, Gold(kept));
    world.engine().DestroyImmediate(&gone->gameObject());
    world.engine().DestroyImmediate(&owner->gameObject());
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 4u) << "pruning waits for the next use";

    // One broadcast both skips the two dead listeners and removes them, taking the count from 4 to
    // 2.
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    EXPECT_EQ(calls, (Calls{"static", "kept"}));
    EXPECT_EQ(MessageHelper::ListenerCount(MessageName::UPDATE_GOLD), 2u);
}

TEST_F(MessageHelperTest, AListenerDestroyedByAnEarlierOneInTheSameBroadcastIsNotCalled) {
    Panel* victim = MakePanel("victim");
    // Destroys the panel while the broadcast that would reach it is under way. Whether a listener
    // is alive must therefore be checked right before its call, not once at the start.
    MessageHelper::AddListener(MessageName::DISCONNECT, MessageHandler<>::Lambda([&] {
                                   Record("closer");
                                   world.engine().DestroyImmediate(&victim->gameObject());
                               }));
    MessageHelper::AddListener(MessageName::DISCONNECT, Gold(victim));
    MessageHelper::Broadcast(MessageName::DISCONNECT);
    EXPECT_EQ(calls, (Calls{"closer"}));
}

TEST_F(MessageHelperTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Panel* a = MakePanel("a");
    MessageHelper::AddListener(MessageName::UPDATE_LIFE, MessageHandler<>::Lambda([] {
                                   throw std::runtime_error("life bar missing");
                               }));
    MessageHelper::AddListener(MessageName::UPDATE_LIFE, Gold(a));
    // A thrown int has no message, so this one is checked by the count of exceptions.
    MessageHelper::AddListener(MessageName::UPDATE_LIFE, MessageHandler<>::Lambda([] { throw 42; }));
    MessageHelper::AddListener(MessageName::UPDATE_LIFE, MessageHandler<>(&StaticGold));

    EXPECT_NO_THROW(MessageHelper::Broadcast(MessageName::UPDATE_LIFE));
    EXPECT_EQ(calls, (Calls{"a", "static"}));
    EXPECT_TRUE(log.Contains(LogType::Exception, "life bar missing"));
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    // Each caught exception comes with a plain line naming the message, written before it, so the
    // log shows which broadcast failed.
    ASSERT_EQ(log.Count(LogType::Log), 2u);
    EXPECT_EQ(log.lines().front().type, LogType::Log);
    EXPECT_EQ(log.lines().front().message, "UPDATE_LIFE");

    calls.clear();
    // The throws must not leave the message marked as running. If they did, this separate post
    // would be logged as a nested call.
    MessageHelper::Broadcast(MessageName::UPDATE_LIFE);  // the recursion guard was left balanced
    EXPECT_EQ(calls, (Calls{"a", "static"}));
    EXPECT_FALSE(log.Contains(LogType::Log, "is called"));
}

TEST_F(MessageHelperTest, ChangesDuringABroadcastTakeEffectFromTheNextOne) {
    Panel* a = MakePanel("a");
    Panel* b = MakePanel("b");
    Panel* late = MakePanel("late");
    // A broadcast goes through the listeners as they were when it began. In the first one b is
    // still called after its removal and late is not called yet. In the second, b is gone and late
    // has its turn, and since removing and adding them again changes nothing, late is heard once.
    MessageHelper::AddListener(MessageName::UPDATE_SCORE, MessageHandler<>::Lambda([&] {
                                   Record("editor");
                                   MessageHelper::RemoveListener(MessageName::UPDATE_SCORE, Gold(b));
                                   MessageHelper::AddListener(MessageName::UPDATE_SCORE, Gold(late));
                               }));
    MessageHelper::AddListener(MessageName::UPDATE_SCORE, Gold(a));
    MessageHelper::AddListener(MessageName::UPDATE_SCORE, Gold(b));

    MessageHelper::Broadcast(MessageName::UPDATE_SCORE);
    EXPECT_EQ(calls, (Calls{"editor", "a", "b"}));
    calls.clear();
    MessageHelper::Broadcast(MessageName::UPDATE_SCORE);
    EXPECT_EQ(calls, (Calls{"editor", "a", "late"}));
}

// A listener of UPDATE_GOLD that re-posts it up to `repostLimit` times, first posting `first` when
// given.
class RecursionTest : public MessageHelperTest {
protected:
    // The parameters are copied into the lambda because it runs after this call has returned. The
    // counter is reached through the fixture, so a test can read and reset it.
    void Listen(int repostLimit, std::optional<MessageName> first = std::nullopt) {
        MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>::Lambda([=, this] {
                                       // Counted before the limit is compared. With a limit of 1
                                       // the first call posts again, and the second, with heard at
                                       // 2, stops, which gives two calls in all.
                                       ++heard;
                                       if (first) MessageHelper::Broadcast(*first);
                                       if (heard <= repostLimit)
                                           MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
                                   }));
    }
    std::vector<std::string> Messages(LogType type) const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.type == type) out.push_back(line.message);
        return out;
    }
    int heard = 0;
};

TEST_F(RecursionTest, ANestedBroadcastIsCountedAndRuns) {
    Listen(1);
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    EXPECT_EQ(heard, 2);
    // The outer post is not logged. The number in the line counts the broadcasts of the same id
    // already running, so the first nested one says 1.
    EXPECT_EQ(Messages(LogType::Log), (Calls{"Message:UPDATE_GOLD is called 1 times"}));
    EXPECT_TRUE(Messages(LogType::Error).empty());
}

TEST_F(RecursionTest, TheSeventhNestedBroadcastOfOneIdIsRefused) {
    Listen(1000);
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    // The outer post and five nested ones reach the listener. The next nested one finds six
    // already running, logs that number and is then refused with the error.
    EXPECT_EQ(heard, 6);
    EXPECT_EQ(Messages(LogType::Log),
              (Calls{"Message:UPDATE_GOLD is called 1 times", "Message:UPDATE_GOLD is called 2 times",
                     "Message:UPDATE_GOLD is called 3 times", "Message:UPDATE_GOLD is called 4 times",
                     "Message:UPDATE_GOLD is called 5 times", "Message:UPDATE_GOLD is called 6 times"}));
    EXPECT_EQ(Messages(LogType::Error), (Calls{"Message:UPDATE_GOLD has been called more than 5 times"}));

    heard = 0;
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);  // a later, separate post starts from zero
    EXPECT_EQ(heard, 6);
    // The log is not cleared between the two posts, so the second refusal makes two errors in all.
    EXPECT_EQ(Messages(LogType::Error).size(), 2u);
}

TEST_F(RecursionTest, ANestedBroadcastOfAnotherIdDoesNotHideTheRunningOnes) {
    // UPDATE_SCORE has no listener here, but each post of it starts and ends inside a running
    // UPDATE_GOLD. If that reset the count of running broadcasts, the limit would never be
    // reached.
    Listen(1000, MessageName::UPDATE_SCORE);  // would recurse until the stack ran out
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    EXPECT_EQ(heard, 6);
    EXPECT_EQ(Messages(LogType::Error), (Calls{"Message:UPDATE_GOLD has been called more than 5 times"}));
    // Each UPDATE_SCORE has ended before the next one starts, so none of them is nested in another
    // and none is logged as such.
    EXPECT_FALSE(log.Contains(LogType::Log, "UPDATE_SCORE"));
}

TEST_F(RecursionTest, ARefusedBroadcastDoesNotStartAFreshChain) {
    // Re-posting twice per call: clearing the running list at the refusal would let the second
    // re-post begin a new chain below the first, again and again.
    MessageHelper::AddListener(MessageName::UPDATE_GOLD, MessageHandler<>::Lambda([this] {
                                   ++heard;
                                   MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
                                   MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
                               }));
    MessageHelper::Broadcast(MessageName::UPDATE_GOLD);
    // The levels hold 1 + 2 + 4 + 8 + 16 + 32 = 63 calls. The 32 listeners on the sixth level each
    // post twice more, and these posts are all refused.
    EXPECT_EQ(heard, 63);  // a full binary tree six deep
}

}  // namespace
}  // namespace bg
