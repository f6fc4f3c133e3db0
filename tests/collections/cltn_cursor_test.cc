/*
 * Exercises the cursor built into a list: the Reset, IsDone, Advance loop, and what becomes of the
 * cursor when the list changes under it. Removing the current node leaves the cursor off with the
 * successor pending, and the next Advance takes that successor, so a loop can remove as it goes.
 * Searches and insertions move the cursor too. The larger tests run a table of cases, each on a
 * fresh list filled by Fill, and compare what is left through Items.
 */
#include "collections/cltn.h"

#include <gtest/gtest.h>

#include "support/cltn_items.h"

#include <functional>
#include <vector>

namespace {

// Walks the list as the system does, removing with RemoveCurrent every item
// for which drop is true; returns the items visited.
std::vector<int> Walk(Cltn<int>& list, const std::function<bool(int)>& drop) {
  std::vector<int> visited;
  for (list.Reset(); !list.IsDone(); list.Advance()) {
    // The item is copied first, because after RemoveCurrent the cursor is no longer on an item
    // that could be read.
    const int item = list.CurrentItem();
    visited.push_back(item);
    if (drop(item)) list.RemoveCurrent();
    if (visited.size() > 20) break;  // a broken cursor must not hang the test
  }
  return visited;
}

TEST(CltnCursorTest, ResetOnEmptyListIsDoneAtOnce) {
  Cltn<int> list;
  list.Reset();
  EXPECT_TRUE(list.IsDone());
}

TEST(CltnCursorTest, WalkRemovingItemsWithRemoveCurrent) {
  struct Case {
    const char* name;
    std::function<bool(int)> drop;
    std::vector<int> left;
  };
  const Case cases[] = {
      {"none", [](int) { return false; }, {1, 2, 3}},
      {"middle", [](int i) { return i == 2; }, {1, 3}},
      {"first", [](int i) { return i == 1; }, {2, 3}},
      {"last", [](int i) { return i == 3; }, {1, 2}},
      {"all", [](int) { return true; }, {}},
      {"first and last", [](int i) { return i != 2; }, {2}},
  };
  for (const Case& c : cases) {
    Cltn<int> list;
    Fill(list, {1, 2, 3});
    // The walk must visit 1, 2 and 3 whatever is dropped. For "first and last", 1 goes and leaves
    // 2 pending, Advance takes 2, which stays, and then 3 goes with nothing pending, so the loop
    // ends with {2}.
    EXPECT_EQ(Walk(list, c.drop), (std::vector<int>{1, 2, 3})) << c.name;
    EXPECT_EQ(Items(list), c.left) << c.name;
    EXPECT_EQ(list.Size(), static_cast<int>(c.left.size())) << c.name;
    EXPECT_TRUE(list.IsDone()) << c.name;
  }
}

// With 1 removed, 2 is pending and the first Advance lands on it. The second must go past the end
// and not take 2 again, which would make a removing loop visit an item twice.
TEST(CltnCursorTest, PendingSuccessorIsTakenOnce) {
  Cltn<int> list;
  Fill(list, {1, 2});
  list.Reset();
  list.RemoveCurrent();
  list.Advance();
  EXPECT_EQ(list.CurrentItem(), 2);
  list.Advance();
  EXPECT_TRUE(list.IsDone());
  list.Advance();  // a stray Advance does not restart the walk
  EXPECT_TRUE(list.IsDone());
}

// The successor is looked up when Advance runs, not when the cursor arrives on an item, so the 3
// added while the cursor is on 1 still gets its turn after 2.
TEST(CltnCursorTest, ItemAppendedDuringWalkIsVisited) {
  Cltn<int> list;
  Fill(list, {1, 2});
  std::vector<int> visited;
  for (list.Reset(); !list.IsDone(); list.Advance()) {
    visited.push_back(list.CurrentItem());
    if (list.CurrentItem() == 1) list.Add(3);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
}

TEST(CltnCursorTest, FirstLastNextPeekAndSetCurrent) {
  Cltn<int> list;
  Fill(list, {1, 2, 3});
  EXPECT_EQ(list.First(), 1);
  // PeekNext reads the following item without moving: the cursor is still on 1 afterwards. Next,
  // further down, steps first and then returns the item it reached.
  EXPECT_EQ(list.PeekNext(), 2);
  EXPECT_EQ(list.CurrentItem(), 1);
  list.Advance();
  EXPECT_EQ(list.CurrentItem(), 2);
  EXPECT_EQ(list.Next(), 3);
  // Overwrites the item in place: the node of 3 now holds 30 and is still the last one.
  list.SetCurrentItem(30);
  EXPECT_EQ(list.Last(), 30);
  list.Advance();
  EXPECT_TRUE(list.IsDone());
}

// Includes is more than a query. A hit puts the cursor on the item found and a miss switches it
// off, so a call inside a walk loses the walk's place.
TEST(CltnCursorTest, IncludesPlacesTheCursor) {
  Cltn<int> list;
  EXPECT_FALSE(list.Includes(1));
  Fill(list, {1, 2, 3});
  list.Reset();
  list.Advance();
  EXPECT_TRUE(list.Includes(3));
  EXPECT_EQ(list.CurrentItem(), 3);
  EXPECT_FALSE(list.Includes(4));
  EXPECT_TRUE(list.IsDone());
}

// The list starts as {1, 2, 3, 2}, with 2 held twice, to show that a search stops at the first
// copy: Replace(2, 9) gives {1, 9, 3, 2}. AddBefore and AddAfter take the new item first and the
// anchor second; an absent anchor adds nothing, whereas Replace appends when the item is absent.
TEST(CltnCursorTest, SearchingOperations) {
  struct Case {
    const char* name;
    void (*apply)(Cltn<int>&);
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"AddUnique present", [](Cltn<int>& l) { l.AddUnique(2); }, {1, 2, 3, 2}},
      {"AddUnique absent", [](Cltn<int>& l) { l.AddUnique(5); }, {1, 2, 3, 2, 5}},
      {"Remove first copy only", [](Cltn<int>& l) { l.Remove(2); }, {1, 3, 2}},
      {"Remove absent", [](Cltn<int>& l) { l.Remove(7); }, {1, 2, 3, 2}},
      {"Replace present", [](Cltn<int>& l) { l.Replace(2, 9); }, {1, 9, 3, 2}},
      {"Replace absent appends", [](Cltn<int>& l) { l.Replace(7, 9); }, {1, 2, 3, 2, 9}},
      {"AddBefore first", [](Cltn<int>& l) { l.AddBefore(9, 1); }, {9, 1, 2, 3, 2}},
      {"AddBefore middle", [](Cltn<int>& l) { l.AddBefore(9, 3); }, {1, 2, 9, 3, 2}},
      {"AddBefore absent", [](Cltn<int>& l) { l.AddBefore(9, 7); }, {1, 2, 3, 2}},
      {"AddAfter last", [](Cltn<int>& l) { l.AddAfter(9, 3); }, {1, 2, 3, 9, 2}},
      {"AddAfter first copy", [](Cltn<int>& l) { l.AddAfter(9, 2); }, {1, 2, 9, 3, 2}},
      {"AddAfter absent", [](Cltn<int>& l) { l.AddAfter(9, 7); }, {1, 2, 3, 2}},
  };
  for (const Case& c : cases) {
    Cltn<int> list;
    Fill(list, {1, 2, 3, 2});
    c.apply(list);
    EXPECT_EQ(Items(list), c.expected) << c.name;
    // The ends are checked apart from the contents, as an insertion or removal at either end has
    // to update them as well as the links.
    EXPECT_EQ(list.FirstItem(), c.expected.front()) << c.name;
    EXPECT_EQ(list.LastItem(), c.expected.back()) << c.name;
  }
}

// Both insertions leave the cursor on the node in front of the new one. AddBefore(0, 1) inserts at
// the head, where no such node exists, so the cursor is off; AddBefore(5, 2) leaves it on 1, and
// AddAfter(6, 2) on the anchor 2.
TEST(CltnCursorTest, CursorAfterInsertions) {
  Cltn<int> list;
  Fill(list, {1, 2});
  list.AddBefore(0, 1);
  EXPECT_TRUE(list.IsDone());
  list.AddBefore(5, 2);
  EXPECT_EQ(list.CurrentItem(), 1);
  list.AddAfter(6, 2);
  EXPECT_EQ(list.CurrentItem(), 2);
  list.AddAfter(7, 6);
  EXPECT_EQ(list.LastItem(), 7);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 5, 2, 6, 7}));
}

TEST(CltnCursorTest, RemovingTheLastNodeSwitchesTheCursorOff) {
  Cltn<int> list;
  Fill(list, {1, 2, 3});
  list.Reset();
  // RemoveAt counts from 1, so this takes the 3. The cursor stood on 1, a node that survives, and
  // is switched off all the same; Remove does likewise when 2 has become the last.
  list.RemoveAt(3);
  EXPECT_TRUE(list.IsDone());
  list.Reset();
  list.Remove(2);
  EXPECT_TRUE(list.IsDone());
  EXPECT_EQ(Items(list), (std::vector<int>{1}));
}

// Whatever removes the node under the cursor leaves the cursor off with the
// successor pending, so the walk never reads a freed node (AddressSanitizer
// would stop the test) and carries on where the removed node stood.
TEST(CltnCursorTest, RemovingTheCursorNodeNeverLeavesItDangling) {
  struct Case {
    const char* name;
    // The item the cursor is moved to before the removal; rest_of_walk is what later calls of
    // Advance must deliver.
    int cursor_on;
    void (*remove)(Cltn<int>&);
    std::vector<int> rest_of_walk;
  };
  const Case cases[] = {
      {"Remove", 2, [](Cltn<int>& l) { l.Remove(2); }, {3, 4}},
      {"RemoveCurrentIf", 2, [](Cltn<int>& l) { l.RemoveCurrentIf(2); }, {3, 4}},
      {"RemoveAt", 2, [](Cltn<int>& l) { l.RemoveAt(2); }, {3, 4}},
      {"RemoveFirst", 1, [](Cltn<int>& l) { l.RemoveFirst(); }, {2, 3, 4}},
      {"DetachFirst", 1, [](Cltn<int>& l) { l.DetachFirst(); }, {2, 3, 4}},
      {"RemoveLast", 4, [](Cltn<int>& l) { l.RemoveLast(); }, {}},
      {"DetachLast", 4, [](Cltn<int>& l) { l.DetachLast(); }, {}},
      {"DetachAt", 3, [](Cltn<int>& l) { l.DetachAt(2); }, {4}},
      {"Clear", 2, [](Cltn<int>& l) { l.Clear(); }, {}},
      {"Assign",
       2,
       [](Cltn<int>& l) {
         // The 8 copied in must not turn up in the walk: the cursor belonged to the old chain and
         // does not pass to the new one.
         Cltn<int> other;
         other.Add(8);
         l.Assign(other);
       },
       {}},
      {"other node", 2, [](Cltn<int>& l) { l.DetachAt(3); }, {3}},
  };
  for (const Case& c : cases) {
    Cltn<int> list;
    Fill(list, {1, 2, 3, 4});
    list.Reset();
    while (list.CurrentItem() != c.cursor_on) list.Advance();
    c.remove(list);
    std::vector<int> rest;
    // Starts with Advance, not Reset, since the point is to go on from the pending successor. The
    // bound of 10 ends the loop should the cursor run in circles.
    for (list.Advance(); !list.IsDone() && rest.size() < 10; list.Advance())
      rest.push_back(list.CurrentItem());
    EXPECT_EQ(rest, c.rest_of_walk) << c.name;
  }
}

TEST(CltnCursorTest, RemovingThePendingSuccessorMovesItOn) {
  Cltn<int> list;
  Fill(list, {1, 2, 3});
  list.Reset();
  list.RemoveCurrent();  // 2 is pending
  list.RemoveFirst();    // ... and goes
  list.Advance();
  EXPECT_EQ(list.CurrentItem(), 3);

  // Only 3 is left now, so removing it leaves no successor and Advance has nowhere to go.
  list.Reset();
  list.RemoveCurrent();  // the list is now empty
  list.Advance();
  EXPECT_TRUE(list.IsDone());
  EXPECT_TRUE(list.IsEmpty());
}

TEST(CltnCursorTest, SplitAndJoinLeaveNoCursorIntoAnotherList) {
  Cltn<int> list;
  Cltn<int> first;
  Cltn<int> second;
  Fill(list, {1, 2, 3});
  list.Reset();
  list.Advance();
  // The cursor is on 2, which moves to first along with 1. Clearing both parts then frees the
  // nodes, so an Advance that still followed the old position would read freed memory.
  list.Split(3, first, second);
  first.Clear();
  second.Clear();
  list.Advance();
  EXPECT_TRUE(list.IsDone());

  Cltn<int> joined;
  Fill(first, {1, 2});
  Fill(second, {3});
  first.Reset();
  second.Reset();
  second.RemoveCurrent();  // pending successor: none
  second.Add(4);
  // Puts the cursor of second on the 4, so that both parts have a cursor on a node at the moment
  // Join moves their nodes away.
  second.Reset();
  joined.Join(first, second);
  joined.Clear();
  first.Advance();
  second.Advance();
  EXPECT_TRUE(first.IsDone());
  EXPECT_TRUE(second.IsDone());
}

}  // namespace
