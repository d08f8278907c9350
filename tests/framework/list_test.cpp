// The framework's list: walks under removal and addition, the list operations, the stable sort
// and the toolset's list functions.
#include "framework/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// Exercises mTList<Item>, which holds shared_ptr elements, through small helpers: Fill appends
// items valued 0 to n-1, Values reads the content back and Walk runs an action on each element in
// hand. The tests check where each insertion lands, that another list's links are refused, and how
// walks behave when the action removes or adds elements. They also check that a long chain of
// removed nodes is released, that Sort is stable both ways and what the free list functions
// return. A seeded random test drives a list and a plain vector through the same changes and
// compares them. Item's z field is the sort key.
struct Item {
    explicit Item(int v) : Value(v) {}
    int Value;
    float z = 0;
};
using ItemPtr = std::shared_ptr<Item>;
using List = mTList<Item>;

// Returns the created items so a test can name an element by index; items[i]->Value is i.
std::vector<ItemPtr> Fill(List& list, int count) {
    std::vector<ItemPtr> items;
    for (int i = 0; i < count; ++i) items.push_back(std::make_shared<Item>(i));
    for (auto& item : items) list.AddLast(item);
    return items;
}

// A null entry reads as -1, so lists holding nullptr can still be compared as values.
std::vector<int> Values(const List& list) {
    std::vector<int> values;
    for (const auto& item : list) values.push_back(item ? item->Value : -1);
    return values;
}

// Walks the list, calling act with each element in hand; returns the visited values.
std::vector<int> Walk(List& list, const std::function<void(const ItemPtr&)>& act) {
    // The value is recorded before act runs, so an element that the action removes still counts as
    // visited.
    std::vector<int> visited;
    for (const auto& item : list) {
        visited.push_back(item->Value);
        act(item);
    }
    return visited;
}

}  // namespace

TEST(List, OperationsKeepOrderAndCount) {
    List list;
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    auto items = Fill(list, 3);                               // 0 1 2
    list.AddFirst(std::make_shared<Item>(10));                // 10 0 1 2
    list.InsertAfter(std::make_shared<Item>(11), items[0]);   // 10 0 11 1 2
    list.InsertBefore(std::make_shared<Item>(12), items[2]);  // 10 0 11 1 12 2
    // The link stays with items[1]. The next two insertions use it as an anchor, and it is removed
    // later.
    auto link = list.FindLink(items[1]);
    list.InsertAfterLink(std::make_shared<Item>(13), link);   // ... 1 13 12 2
    list.InsertBeforeLink(std::make_shared<Item>(14), link);  // ... 11 14 1 13 ...
    EXPECT_EQ(Values(list), (std::vector<int>{10, 0, 11, 14, 1, 13, 12, 2}));
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.First()->Value, 10);
    EXPECT_EQ(list.Last()->Value, 2);
    // Counting from zero, the entries are 10, 0, 11, 14 and then items[1] at index 4.
    EXPECT_EQ(list.ValueAtIndex(4), items[1]);
    // Index 8 equals Count, one past the last entry. It gives nullptr, as a negative index does.
    EXPECT_EQ(list.ValueAtIndex(8), nullptr);
    EXPECT_EQ(list.ValueAtIndex(-1), nullptr);
    EXPECT_TRUE(list.Contains(items[2]));

    EXPECT_TRUE(list.Remove(items[2]));
    EXPECT_FALSE(list.Remove(items[2]));  // not found the second time
    EXPECT_FALSE(list.Contains(items[2]));
    // Removing through the link takes out items[1] and leaves 13 in place.
    list.RemoveLink(link);
    list.RemoveLink(link);  // removing a link twice is harmless
    EXPECT_EQ(Values(list), (std::vector<int>{10, 0, 11, 14, 13, 12}));
    EXPECT_EQ(list.Count(), 6);

    // Insertion next to an absent value or a removed link appends.
    list.InsertAfter(std::make_shared<Item>(20), items[2]);
    list.InsertBeforeLink(std::make_shared<Item>(21), link);
    // 20 is appended first and 21 after it, so 21 ends the list and the count goes from 6 to 8.
    EXPECT_EQ(list.Last()->Value, 21);
    EXPECT_EQ(list.Count(), 8);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_TRUE(Values(list).empty());
}

TEST(List, LinksOfAnotherListAreRefused) {
    List a, b;
    auto items = Fill(a, 2);
    Fill(b, 1);
    // a's first link does not belong to b. b is unchanged and a keeps both of its entries.
    b.RemoveLink(a.FirstLink());  // not b's link: nothing happens
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(b.Count(), 1);
    // A foreign link is handled like a removed one: 7 is appended to b and a is left untouched.
    b.InsertAfterLink(std::make_shared<Item>(7), a.FirstLink());
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1}));
    EXPECT_EQ(Values(b), (std::vector<int>{0, 7}));
}

// Removal during a walk: whatever the element in hand removes, the walk visits every entry that is
// still in the list when the walk reaches its place, once, in order.
TEST(List, WalkToleratesRemoval) {
    // Act receives the list, all five items and the element in hand. Visited is the expected walk
    // order and Left is the content after the walk.
    struct Case {
        const char* Name;
        std::function<void(List&, const std::vector<ItemPtr>&, const ItemPtr&)> Act;
        std::vector<int> Visited;
        std::vector<int> Left;
    };
    const std::vector<Case> cases = {
        // clang-format off
        {"self", [](List& l, auto&, const ItemPtr& in) { l.Remove(in); }, {0, 1, 2, 3, 4}, {}},
        {"self when odd", [](List& l, auto&, const ItemPtr& in) { if (in->Value % 2) l.Remove(in); },
         {0, 1, 2, 3, 4}, {0, 2, 4}},
        {"the next one", [](List& l, auto& items, const ItemPtr& in) {
             // items[2] is gone before the walk reaches its place, so the walk goes from 1
             // straight to 3.
             if (in->Value == 1) l.Remove(items[2]);
         }, {0, 1, 3, 4}, {0, 1, 3, 4}},
        {"self and the next one", [](List& l, auto& items, const ItemPtr& in) {
             // The walk still moves on from the removed element in hand, past the removed 2, to 3.
             if (in->Value == 1) { l.Remove(in); l.Remove(items[2]); }
         }, {0, 1, 3, 4}, {0, 3, 4}},
        {"the next one, then self", [](List& l, auto& items, const ItemPtr& in) {
             // With 2 and 3 gone as well as 1, the next entry still in the list is 4.
             if (in->Value == 1) { l.Remove(items[2]); l.Remove(items[3]); l.Remove(in); }
         }, {0, 1, 4}, {0, 4}},
        {"an earlier one", [](List& l, auto& items, const ItemPtr& in) {
             // Removing entries behind the walk does not disturb it. The walk still reaches 3 and
             // 4.
             if (in->Value == 2) { l.Remove(items[0]); l.Remove(items[1]); l.Remove(in); }
         }, {0, 1, 2, 3, 4}, {3, 4}},
        {"the last one", [](List& l, auto& items, const ItemPtr& in) {
             // The tail is removed before the walk gets there, so the walk ends at 3.
             if (in->Value == 0) l.Remove(items[4]);
         }, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {"everything", [](List& l, auto&, const ItemPtr& in) { if (in->Value == 1) l.Clear(); },
         {0, 1}, {}},
        {"everything one by one", [](List& l, auto& items, const ItemPtr& in) {
             // The element in hand is removed too. With nothing left after it, the walk stops
             // after 1.
             if (in->Value == 1) for (auto& item : items) l.Remove(item);
         }, {0, 1}, {}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        List list;
        auto items = Fill(list, 5);
        EXPECT_EQ(Walk(list, [&](const ItemPtr& in) { c.Act(list, items, in); }), c.Visited);
        EXPECT_EQ(Values(list), c.Left);
        // Count must agree with the content, whichever way the entries were removed.
        EXPECT_EQ(list.Count(), int(c.Left.size()));
    }
}

// Elements appended during a walk are visited by the same walk; those added in front of the
// element in hand are not.
TEST(List, WalkVisitsAdditionsAhead) {
    struct Case {
        const char* Name;
        std::function<void(List&, const ItemPtr&)> Act;
        std::vector<int> Visited;
    };
    const std::vector<Case> cases = {
        // clang-format off
        {"appended", [](List& l, const ItemPtr& in) { if (in->Value < 2) l.AddLast(std::make_shared<Item>(in->Value + 10)); },
         {0, 1, 2, 10, 11}},
        {"appended by the last one", [](List& l, const ItemPtr& in) { if (in->Value == 2) l.AddLast(std::make_shared<Item>(20)); },
         {0, 1, 2, 20}},
        {"appended after removing itself", [](List& l, const ItemPtr& in) {
             // 2 is the last entry and removes itself, yet the walk still goes on to the 20
             // appended after it.
             if (in->Value == 2) { l.Remove(in); l.AddLast(std::make_shared<Item>(20)); }
         }, {0, 1, 2, 20}},
        {"inserted right after", [](List& l, const ItemPtr& in) { if (in->Value == 0) l.InsertAfter(std::make_shared<Item>(30), in); },
         {0, 30, 1, 2}},
        {"added at the front", [](List& l, const ItemPtr& in) { if (in->Value == 1) l.AddFirst(std::make_shared<Item>(40)); },
         {0, 1, 2}},
        {"inserted before", [](List& l, const ItemPtr& in) { if (in->Value == 1) l.InsertBefore(std::make_shared<Item>(50), in); },
         {0, 1, 2}},
        {"added after clearing", [](List& l, const ItemPtr& in) {
             // After Clear, the walk continues from the element in hand into the new content and
             // reaches 60.
             if (in->Value == 0) { l.Clear(); l.AddLast(std::make_shared<Item>(60)); }
         }, {0, 60}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        List list;
        Fill(list, 3);
        // Each case starts from the values 0, 1 and 2.
        EXPECT_EQ(Walk(list, [&](const ItemPtr& in) { c.Act(list, in); }), c.Visited);
    }
}

TEST(List, RemovedElementStaysAliveWhileTheWalkHoldsIt) {
    List list;
    std::weak_ptr<Item> watched;
    {
        // Inside the scope the local shared_ptr is dropped, so afterwards only the list holds
        // element 5.
        auto item = std::make_shared<Item>(5);
        watched = item;
        list.AddLast(item);
        list.AddLast(std::make_shared<Item>(6));
    }
    int seen = 0;
    for (const auto& item : list) {
        if (item->Value == 5) {
            // The element is removed from the list while the range loop's reference still holds
            // it.
            list.Remove(item);
            EXPECT_FALSE(watched.expired());  // only the walk holds it now
            EXPECT_EQ(item->Value, 5);
        }
        ++seen;
    }
    // Two steps means the walk went on to 6 after removing 5.
    EXPECT_EQ(seen, 2);
    // Once the loop has ended its hold is gone and element 5 is freed.
    EXPECT_TRUE(watched.expired());
}

TEST(List, LongChainsAreReleasedWithoutDeepRecursion) {
    constexpr int Count = 200000;
    List list;
    std::vector<List::Link> links;
    // AddLast returns the element's link. The links are kept so the elements can be removed by
    // link.
    for (int i = 0; i < Count; ++i) links.push_back(list.AddLast(std::make_shared<Item>(i)));
    // A weak reference to element 0 shows when the whole chain has been freed.
    std::weak_ptr<Item> first = list.First();
    {
        // A walk holding the last element while the others go from the back builds a chain of
        // removed nodes, each holding the one before it.
        auto it = list.begin();
        // This leaves the iterator on the last element, at index Count - 1.
        for (int i = 0; i < Count - 1; ++i) ++it;
        for (int i = Count - 1; i >= 0; --i) list.RemoveLink(links[std::size_t(i)]);
        links.clear();
        EXPECT_FALSE(first.expired());  // still held through the chain
        // The list is empty now. The iterator on the removed last node must still lead to this new
        // entry.
        list.AddLast(std::make_shared<Item>(-5));
        ++it;
        ASSERT_FALSE(it == list.end());
        EXPECT_EQ((*it)->Value, -5);
    }
    // Leaving the scope drops the iterator's hold, which frees all 200000 removed nodes at once,
    // element 0 among them.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(list.Count(), 1);
}

TEST(List, SortIsStableInBothDirections) {
    List list;
    const std::vector<int> keys = {3, 1, 2, 1, 3, 0, 2};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto item = std::make_shared<Item>(int(i));
        item->z = float(keys[i]);
        list.AddLast(item);
    }
    // Returns the z difference truncated to int; a negative result orders a first.
    auto byZ = [](const ItemPtr& a, const ItemPtr& b) { return int(a->z - b->z); };
    list.Sort(byZ);
    // Ascending: key 0 (5), key 1 (1, 3), key 2 (2, 6), key 3 (0, 4). Equal keys keep their
    // insertion order.
    EXPECT_EQ(Values(list), (std::vector<int>{5, 1, 3, 2, 6, 0, 4}));
    // Passing false sorts descending: key 3 (0, 4), key 2 (2, 6), key 1 (1, 3), key 0 (5). Ties
    // still keep their earlier order.
    list.Sort(byZ, false);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 4, 2, 6, 1, 3, 5}));
    EXPECT_EQ(list.Count(), 7);
}

TEST(List, SortWithTruncatedZDifferences) {
    // 1.2 and 1.7 compare equal (Int(-0.5) = 0), and so do 2.5 and 3.0: ties keep their order.
    List list;
    const std::vector<float> zs = {1.7f, 1.2f, 3.0f, 0.1f, 2.5f};
    for (std::size_t i = 0; i < zs.size(); ++i) {
        auto item = std::make_shared<Item>(int(i));
        item->z = zs[i];
        list.AddLast(item);
    }
    auto byZ = [](const ItemPtr& a, const ItemPtr& b) { return int(a->z - b->z); };
    list.Sort(byZ);
    // 0.1 lies more than 1 below every other z, so item 3 comes first.
    EXPECT_EQ(Values(list), (std::vector<int>{3, 0, 1, 2, 4}));
    list.Sort(byZ, false);
    // Descending puts item 2 (z 3.0) first and item 3 (z 0.1) last.
    EXPECT_EQ(list.First()->Value, 2);
    EXPECT_EQ(list.Last()->Value, 3);
}

TEST(List, SortEndsWithAComparatorThatIsNoOrderingAtAll) {
    // Rock, paper, scissors: every element beats another. The sort must end and keep every
    // element exactly once.
    List list;
    Fill(list, 999);
    auto cyclic = [](const ItemPtr& a, const ItemPtr& b) {
        // In C++ the sign of % follows the dividend, so d runs from -2 to 2. A d of 1 or -2 means
        // b is one step ahead modulo 3, and a goes first. Examples: a=0, b=1 gives d=1 and -1;
        // a=2, b=0 gives d=-2 and -1; a=0, b=2 gives d=2 and 1.
        const int d = (b->Value - a->Value) % 3;
        return d == 0 ? 0 : (d == 1 || d == -2) ? -1 : 1;
    };
    list.Sort(cyclic);
    std::vector<int> values = Values(list);
    EXPECT_EQ(values.size(), 999u);
    // Sorting the result by value must give 0 to 998, each exactly once.
    StableMergeSort(values, [](int a, int b) { return a - b; });
    for (int i = 0; i < 999; ++i) ASSERT_EQ(values[std::size_t(i)], i);
}

TEST(List, StableMergeSortOrdersIntegers) {
    std::vector<int> values = {5, 3, 9, 1, 3, 7, 2, 8, 6, 4, 0};
    // A plain ascending comparison; the two 3s stay next to each other.
    StableMergeSort(values, [](int a, int b) { return a - b; });
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(List, ListFunctionsSkipNullEntries) {
    List list;
    auto a = std::make_shared<Item>(1), b = std::make_shared<Item>(2), absent = std::make_shared<Item>(3);
    // The layout is null, a, null, b. The functions below count only the entries that are not
    // null.
    list.AddLast(nullptr);
    list.AddLast(a);
    list.AddLast(nullptr);
    list.AddLast(b);

    // Index 0 skips the leading null and gives a; index 2 lies past the two real entries.
    EXPECT_EQ(ListObjectAt(&list, 0), a);
    EXPECT_EQ(ListObjectAt(&list, 1), b);
    EXPECT_EQ(ListObjectAt(&list, 2), nullptr);
    EXPECT_EQ(ListObjectAt<Item>(nullptr, 0), nullptr);
    EXPECT_EQ(ListIndexOf(&list, b), 1);
    // A value not in the list gives 0, and so does a null list.
    EXPECT_EQ(ListIndexOf(&list, absent), 0);
    EXPECT_EQ(ListIndexOf<Item>(nullptr, a), 0);

    List target, empty;
    target.AddLast(absent);
    // AppendList returns 1 and puts the non-null entries of the first list after target's own 3.
    EXPECT_EQ(AppendList(&list, &target), 1);
    EXPECT_EQ(Values(target), (std::vector<int>{3, 1, 2}));
    // An empty source, or a null source or target, returns 0 and leaves target unchanged.
    EXPECT_EQ(AppendList(&empty, &target), 0);
    EXPECT_EQ(AppendList<Item>(nullptr, &target), 0);
    EXPECT_EQ(AppendList<Item>(&list, nullptr), 0);
    EXPECT_EQ(target.Count(), 3);
    // Only the three entries present when the call began are copied.
    EXPECT_EQ(AppendList(&target, &target), 1);  // doubled once, not for ever
    EXPECT_EQ(Values(target), (std::vector<int>{3, 1, 2, 3, 1, 2}));

    // MergeLists returns a list holding the non-null entries of both lists, in order.
    auto merged = MergeLists(&list, &empty);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(Values(*merged), (std::vector<int>{1, 2}));
    merged = MergeLists(&list, &target);
    ASSERT_NE(merged, nullptr);
    // 2 entries come from list and 6 from target, 8 in all.
    EXPECT_EQ(merged->Count(), 8);
    // An empty first list gives nullptr, as a null argument on either side does.
    EXPECT_EQ(MergeLists(&empty, &list), nullptr);
    EXPECT_EQ(MergeLists<Item>(nullptr, &list), nullptr);
    EXPECT_EQ(MergeLists<Item>(&list, nullptr), nullptr);
}

// Random changes during walks, checked against a plain vector: the list's content always matches,
// no element is visited twice or after its removal, and every element that was there at the start,
// appended at the end or inserted after the element in hand, and not removed before the walk
// reached it, is visited. Sorting (done at start-up only) is checked between walks.
TEST(List, RandomChangesDuringWalksKeepTheInvariants) {
    // The fixed seed makes every run take the same changes.
    std::mt19937 random(1234);
    // Gives a value from 0 to n-1.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Values stay unique across all rounds, so the sets keyed by value never confuse two elements.
    int nextValue = 0;
    for (int round = 0; round < 500; ++round) {
        List list;
        std::vector<ItemPtr> model;
        // n is drawn once, from 0 to 19, so some rounds walk an empty list.
        for (int i = 0, n = pick(20); i < n; ++i) {
            model.push_back(std::make_shared<Item>(nextValue++));
            list.AddLast(model.back());
        }
        std::vector<ItemPtr> mustVisit = model;  // unless removed before the walk reaches them
        std::set<int> visited, removed;
        int steps = 0;
        for (const auto& item : list) {
            ASSERT_TRUE(visited.insert(item->Value).second) << "visited twice";
            ASSERT_EQ(removed.count(item->Value), 0u) << "visited after removal";
            // The cap stops a walk that never ends instead of hanging the test.
            ASSERT_LT(++steps, 1000);
            // Each step makes 0 to 2 changes.
            for (int change = 0, n = pick(3); change < n; ++change) {
                // Gives model.end() when the value is no longer modelled.
                auto position = [&](const ItemPtr& v) { return std::find(model.begin(), model.end(), v); };
                switch (pick(7)) {
                    case 0:  // the element in hand leaves
                        // Remove returns false once the element in hand is already gone. Then the
                        // comma expression is skipped and the model stays as it is.
                        if (list.Remove(item)) model.erase(position(item)), removed.insert(item->Value);
                        break;
                    case 1:  // another one leaves
                        if (!model.empty()) {
                            // Any value drawn from the model is still in the list, so Remove must
                            // succeed.
                            auto victim = model[std::size_t(pick(int(model.size())))];
                            ASSERT_TRUE(list.Remove(victim));
                            model.erase(position(victim));
                            removed.insert(victim->Value);
                        }
                        break;
                    case 2: {  // a spawn at the end
                        auto spawn = std::make_shared<Item>(nextValue++);
                        list.AddLast(spawn);
                        model.push_back(spawn);
                        mustVisit.push_back(spawn);
                        break;
                    }
                    case 3: {
                        auto front = std::make_shared<Item>(nextValue++);
                        list.AddFirst(front);
                        // Front additions are not added to mustVisit, because the walk is already
                        // past the front.
                        model.insert(model.begin(), front);
                        break;
                    }
                    case 4:
                        if (!model.empty()) {
                            auto other = model[std::size_t(pick(int(model.size())))];
                            auto added = std::make_shared<Item>(nextValue++);
                            // other may lie behind the walk, so what is inserted before it need
                            // not be visited.
                            list.InsertBefore(added, other);
                            model.insert(position(other), added);
                        }
                        break;
                    case 5:
                        // Only one draw in ten clears, so most walks are not cut short.
                        if (pick(10) == 0) {
                            for (auto& gone : model) removed.insert(gone->Value);
                            list.Clear();
                            model.clear();
                        }
                        break;
                    default: {  // right after the element in hand, or at the end when it has gone
                        auto added = std::make_shared<Item>(nextValue++);
                        // When item has gone, InsertAfter appends. The model matches this by
                        // inserting at its end.
                        list.InsertAfter(added, item);
                        auto at = position(item);
                        model.insert(at == model.end() ? at : at + 1, added);
                        mustVisit.push_back(added);
                        break;
                    }
                }
            }
            // The count is checked against the model after every step, not only at the end.
            ASSERT_EQ(list.Count(), int(model.size()));
        }
        std::vector<ItemPtr> content(list.begin(), list.end());
        ASSERT_EQ(content, model);
        auto byThirds = [](const ItemPtr& a, const ItemPtr& b) { return (a->Value % 3) - (b->Value % 3); };
        // Even rounds sort ascending and odd rounds descending. The model is sorted by the same
        // stable function, so ties must land the same way in both.
        list.Sort(byThirds, round % 2 == 0);
        StableMergeSort(model, byThirds, round % 2 == 0);
        content.assign(list.begin(), list.end());
        ASSERT_EQ(content, model);
        // Every element in mustVisit that was never removed must have been visited exactly once.
        for (const auto& item : mustVisit)
            if (!removed.count(item->Value)) {
                EXPECT_EQ(visited.count(item->Value), 1u) << "missed " << item->Value;
            }
    }
}
