#include <gtest/gtest.h>

#include <vector>

#include "ai/findpath/PriorityQueueB.h"

namespace bg {
namespace {

// Items carry a key and a tag, so that the tie rules can be watched.
struct Item {
    int key;
    char tag;
};
struct ByKey {
    int operator()(const Item& a, const Item& b) const {
        return a.key > b.key ? 1 : (a.key < b.key ? -1 : 0);
    }
};

std::string Drain(PriorityQueueB<Item, ByKey>& q) {
    std::string s;
    while (!q.Empty())
        s += q.Pop().tag;
    return s;
}

TEST(PriorityQueueB, PopsInKeyOrderAndSettlesTiesByTheSiftRules) {
    PriorityQueueB<Item, ByKey> q;
    EXPECT_FALSE(q.Peek());
    // Equal keys: the element pushed first stays on top; after it leaves, the last element moves
    // up and the left child wins against an equal right child.
    for (Item it : {Item{5, 'a'}, Item{5, 'b'}, Item{5, 'c'}, Item{5, 'd'}})
        q.Push(it);
    EXPECT_EQ(q.Peek()->tag, 'a');
    EXPECT_EQ(Drain(q), "adcb");

    for (Item it : {Item{4, 'd'}, Item{1, 'a'}, Item{3, 'c'}, Item{2, 'b'}})
        q.Push(it);
    EXPECT_EQ(q.Count(), 4u);
    EXPECT_EQ(Drain(q), "abcd");
}

TEST(PriorityQueueB, PushAnswersTheRestingIndex) {
    PriorityQueueB<Item, ByKey> q;
    EXPECT_EQ(q.Push({3, 'a'}), 0u);
    EXPECT_EQ(q.Push({3, 'b'}), 1u);  // equal to its parent: stays below
    EXPECT_EQ(q.Push({1, 'c'}), 0u);
}

TEST(PriorityQueueB, SetRestoresTheHeapBothWays) {
    PriorityQueueB<Item, ByKey> q;
    for (Item it : {Item{1, 'a'}, Item{2, 'b'}, Item{3, 'c'}, Item{4, 'd'}})
        q.Push(it);
    q.Set(3, {0, 'd'});  // moves up
    q.Set(0, {9, 'd'});  // the new top moves down
    EXPECT_EQ(q[0].tag, 'a');
    EXPECT_EQ(Drain(q), "abcd");
}

}  // namespace
}  // namespace bg
