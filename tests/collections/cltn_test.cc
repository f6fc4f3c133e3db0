/*
 * Checks the list's contents, order, links and ownership, first by small fixed cases and then by
 * long random runs. The fixed cases compare the whole contents through Items and often the two
 * ends as well, since these can go wrong separately. The random runs apply each change to a list
 * and to a std::vector model and compare the two after each step. Their numbers come from fixed
 * seeds, so a failing step can be repeated.
 */
#include "collections/cltn.h"

#include <gtest/gtest.h>

#include "support/cltn_items.h"

#include <algorithm>
#include <vector>

namespace {

// Counts live instances, to show that no list operation deletes an item.
struct Counted {
  // Only the default constructor counts up. A copy would be counted down on destruction without
  // ever having been counted, so the lists here hold pointers and not Counted values.
  Counted() { ++alive; }
  ~Counted() { --alive; }
  static int alive;
};
// Shared by the tests that use Counted, which expect exact totals; a test must therefore destroy
// what it creates and leave the count at 0.
int Counted::alive = 0;

TEST(CltnTest, NewListIsEmpty) {
  Cltn<int> list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Size(), 0);
  EXPECT_TRUE(list.IsDone());
}

// Get takes a position counted from 1, while GetAt, GetAtDirect and IndexOf work with indexes from
// 0: Get(3) and GetAt(2) both mean the 30. IndexOf answers -1 for an absent item.
TEST(CltnTest, PositionsAndIndexes) {
  Cltn<int> list;
  Fill(list, {10, 20, 30});
  EXPECT_EQ(list.Get(1), 10);
  EXPECT_EQ(list.GetAt(0), 10);
  EXPECT_EQ(list.GetAtDirect(0), 10);
  EXPECT_EQ(list.Get(3), 30);
  EXPECT_EQ(list.GetAt(2), 30);
  EXPECT_EQ(list.IndexOf(30), 2);
  EXPECT_EQ(list.IndexOf(99), -1);
  EXPECT_EQ(list.Before(30), 20);
  EXPECT_EQ(list.FirstItem(), 10);
  EXPECT_EQ(list.LastItem(), 30);
}

TEST(CltnTest, AddFirstAndDuplicates) {
  Cltn<int> list;
  // AddFirst returns the list, so calls can be chained; they run left to right, which puts 1 in
  // front of 2.
  list.AddFirst(2).AddFirst(1);
  list.Append(2);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(list.IndexOf(2), 1);
}

// An index off either end is clamped, not refused: below 0 the item goes to the front, and from
// the last index upwards to the end. In between, index 0 puts 9 behind the 1, giving {1, 9, 2, 3}.
TEST(CltnTest, InsertAfterIndexAddsExactlyOneItem) {
  struct Case {
    int index;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {-5, {9, 1, 2, 3}}, {-1, {9, 1, 2, 3}}, {0, {1, 9, 2, 3}},  {1, {1, 2, 9, 3}},
      {2, {1, 2, 3, 9}},  {3, {1, 2, 3, 9}},  {50, {1, 2, 3, 9}},
  };
  for (const Case& c : cases) {
    Cltn<int> list;
    Fill(list, {1, 2, 3});
    list.InsertAfterIndex(c.index, 9);
    EXPECT_EQ(Items(list), c.expected) << "index " << c.index;
    EXPECT_EQ(list.Size(), 4) << "index " << c.index;
    EXPECT_EQ(list.LastItem(), c.expected.back()) << "index " << c.index;
    EXPECT_EQ(list.FirstItem(), c.expected.front()) << "index " << c.index;
  }
}

// RemoveAt counts from 1 and DetachAt from 0, so RemoveAt(1) takes the 1 but DetachAt(2) takes the
// 3. RemoveAt(0) and RemoveAt(5) fall outside the four positions and change nothing.
TEST(CltnTest, RemovalsKeepTheChainConsistent) {
  struct Case {
    const char* name;
    void (*remove)(Cltn<int>&);
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"RemoveFirst", [](Cltn<int>& l) { l.RemoveFirst(); }, {2, 3, 4}},
      {"RemoveLast", [](Cltn<int>& l) { l.RemoveLast(); }, {1, 2, 3}},
      {"DetachFirst", [](Cltn<int>& l) { EXPECT_EQ(l.DetachFirst(), 1); }, {2, 3, 4}},
      {"DetachLast", [](Cltn<int>& l) { EXPECT_EQ(l.DetachLast(), 4); }, {1, 2, 3}},
      {"DetachAt(2)", [](Cltn<int>& l) { EXPECT_EQ(l.DetachAt(2), 3); }, {1, 2, 4}},
      {"RemoveAt(0)", [](Cltn<int>& l) { l.RemoveAt(0); }, {1, 2, 3, 4}},
      {"RemoveAt(1)", [](Cltn<int>& l) { l.RemoveAt(1); }, {2, 3, 4}},
      {"RemoveAt(4)", [](Cltn<int>& l) { l.RemoveAt(4); }, {1, 2, 3}},
      {"RemoveAt(5)", [](Cltn<int>& l) { l.RemoveAt(5); }, {1, 2, 3, 4}},
      {"Clear", [](Cltn<int>& l) { l.Clear(); }, {}},
  };
  for (const Case& c : cases) {
    Cltn<int> list;
    Fill(list, {1, 2, 3, 4});
    c.remove(list);
    EXPECT_EQ(Items(list), c.expected) << c.name;
    EXPECT_EQ(list.IsEmpty(), c.expected.empty()) << c.name;
    // After Clear there are no ends to compare, and front() on an empty vector is undefined.
    if (c.expected.empty()) continue;
    EXPECT_EQ(list.FirstItem(), c.expected.front()) << c.name;
    EXPECT_EQ(list.LastItem(), c.expected.back()) << c.name;
    // The backward links mirror the forward ones.
    std::vector<int> backwards{list.LastItem()};
    // Before searches by value, which works here because the four items differ. After RemoveFirst
    // the steps are 4, 3, 2. The limit of 8 ends the loop if a broken link never leads to the
    // first item.
    while (backwards.back() != list.FirstItem() && backwards.size() < 8)
      backwards.push_back(list.Before(backwards.back()));
    EXPECT_EQ(backwards, std::vector<int>(c.expected.rbegin(), c.expected.rend())) << c.name;
  }
}

TEST(CltnTest, ListNeverDeletesItsItems) {
  Counted* objects[4] = {new Counted, new Counted, new Counted, new Counted};
  {
    Cltn<Counted*> list;
    for (Counted* object : objects) list.Add(object);
    // Empties the list by four different routes: the last object goes, then objects[0], then
    // objects[1], which is at position 1 by now, and finally objects[2] through the cursor.
    list.RemoveLast();
    list.Remove(objects[0]);
    list.RemoveAt(1);
    list.Reset();
    list.RemoveCurrent();
    EXPECT_TRUE(list.IsEmpty());
    for (Counted* object : objects) list.Add(object);
    list.Clear();
    for (Counted* object : objects) list.Add(object);
  }  // destroyed holding four items
  // Covers the list's destructor as well: it ran at the end of the block with all four pointers
  // still in the list.
  EXPECT_EQ(Counted::alive, 4);
  for (Counted* object : objects) delete object;
  EXPECT_EQ(Counted::alive, 0);
}

// The way for an owner to dispose of list and items together. DetachLast unlinks the node before
// handing over the pointer, so the list no longer refers to the object when it is deleted.
TEST(CltnTest, OwnerEmptiesItsListByDetachingTheLastItem) {
  Cltn<Counted*> list;
  for (int i = 0; i < 3; ++i) list.Add(new Counted);
  while (!list.IsEmpty()) delete list.DetachLast();
  EXPECT_EQ(Counted::alive, 0);
  EXPECT_EQ(list.Size(), 0);
}

TEST(CltnTest, PointerItemsCompareByIdentity) {
  // Two arrays with the same text have different addresses for certain, whereas two equal string
  // literals may share one.
  char first[] = "same";
  char second[] = "same";
  Cltn<char*> list;
  list.Add(first);
  EXPECT_EQ(list.IndexOf(second), -1);
  EXPECT_EQ(list.IndexOf(first), 0);
}

TEST(CltnTest, SetLastItemAndRotate) {
  Cltn<int> list;
  // On an empty list there is nothing to overwrite, and SetLastItem does not add the item either.
  list.SetLastItem(7);
  EXPECT_TRUE(list.IsEmpty());
  Fill(list, {1, 2, 3});
  // Turns {1, 2, 3} into {1, 2, 4}; the rotation then moves the 4 to the front. Before(1) further
  // down checks the backward link of the node that used to be first.
  list.SetLastItem(4);
  list.RotateLastToFront();
  EXPECT_EQ(Items(list), (std::vector<int>{4, 1, 2}));
  EXPECT_EQ(list.LastItem(), 2);
  EXPECT_EQ(list.Before(1), 4);
}

TEST(CltnTest, AssignCopiesTheItemsInOrder) {
  Cltn<int> source;
  Cltn<int> target;
  Fill(source, {1, 2, 3});
  // The target starts longer than the source, so any of its old items left behind would show.
  Fill(target, {9, 8, 7, 6, 5});
  target.Assign(source);
  EXPECT_EQ(Items(target), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Items(source), (std::vector<int>{1, 2, 3}));
}

TEST(CltnTest, AppendAllIncludingItself) {
  Cltn<int> list;
  Cltn<int> other;
  Fill(list, {1, 2});
  Fill(other, {3});
  // The second call appends the list to itself. It has to stop after the three items present at
  // the start, 1, 2 and 3; following the chain to its moving end would never finish.
  list.AppendAll(other).AppendAll(list);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(Items(other), (std::vector<int>{3}));
}

// The item named goes to the second part as its first item: a split at 3 gives {1, 2} and {3, 4}.
// At the list's first item the first part stays empty.
TEST(CltnTest, SplitMovesTheNodesAroundTheItem) {
  struct Case {
    int at;
    std::vector<int> first;
    std::vector<int> second;
  };
  const Case cases[] = {
      {3, {1, 2}, {3, 4}},
      {1, {}, {1, 2, 3, 4}},
      {4, {1, 2, 3}, {4}},
  };
  for (const Case& c : cases) {
    Cltn<int> list;
    Cltn<int> first;
    Cltn<int> second;
    Fill(list, {1, 2, 3, 4});
    list.Split(c.at, first, second);
    EXPECT_EQ(Items(first), c.first) << "at " << c.at;
    EXPECT_EQ(Items(second), c.second) << "at " << c.at;
    EXPECT_EQ(first.Size(), static_cast<int>(c.first.size()));
    EXPECT_EQ(second.Size(), static_cast<int>(c.second.size()));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Size(), 0);
    // The parts are sound lists in their own right.
    second.AddFirst(0);
    EXPECT_EQ(second.FirstItem(), 0);
    // Split at 1 leaves nothing in the first part, so there is no last item for 5 to follow.
    if (!c.first.empty()) {
      first.Add(5);
      EXPECT_EQ(first.Before(5), c.first.back());
    }
  }
}

TEST(CltnTest, JoinConcatenatesAndEmptiesTheParts) {
  Cltn<int> list;
  Cltn<int> first;
  Cltn<int> second;
  Fill(first, {1, 2});
  Fill(second, {3});
  list.Join(first, second);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.Size(), 3);
  // Looks backwards across the seam, from the first node of the second part to the last node of
  // the first.
  EXPECT_EQ(list.Before(3), 2);
  EXPECT_TRUE(first.IsEmpty());
  EXPECT_TRUE(second.IsEmpty());
  EXPECT_EQ(first.Size() + second.Size(), 0);
  // The parts can be filled again without touching the joined list.
  first.Add(8);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));
}

// Split leaves the list empty, which is what Join requires of its target, so the same list can
// take its parts back.
TEST(CltnTest, SplitThenJoinRestoresTheList) {
  Cltn<int> list;
  Cltn<int> first;
  Cltn<int> second;
  Fill(list, {1, 2, 3, 4, 5});
  list.Split(3, first, second);
  list.Join(first, second);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(CltnTest, ListsOfDifferentTypesAreIndependent) {
  Cltn<int> numbers;
  Cltn<Counted*> objects;
  Counted object;
  Fill(numbers, {1, 2});
  objects.Add(&object);
  // Each list has its own cursor: running the one of objects off the end must leave that of
  // numbers on 1.
  numbers.Reset();
  objects.Reset();
  objects.Advance();
  EXPECT_EQ(numbers.CurrentItem(), 1);
  EXPECT_TRUE(objects.IsDone());
  EXPECT_EQ(numbers.Size(), 2);
  EXPECT_EQ(objects.Size(), 1);
}

// A fixed sequence of numbers from a seed, each drawn below the bound asked for.
class Draws {
 public:
  explicit Draws(unsigned seed) : state_(seed) {}
  // The bound must be above 0, since it is the divisor; callers with a possibly empty model check
  // its size first. Results run from 0 to bound - 1.
  int operator()(int bound) {
    // A linear congruential step. It relies on unsigned arithmetic wrapping round, which is well
    // defined. The low bits of such a generator repeat after short periods, so the result is taken
    // from the bits above the lowest eight.
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 8) % static_cast<unsigned>(bound));
  }

 private:
  unsigned state_;
};

// One of the three ways of adding an item (0 at the end, 1 at the front, 2 after the item at a
// drawn position), done to the list and to its model alike.
void AddToBoth(int way, int value, Draws& draws, Cltn<int>& list, std::vector<int>& model) {
  switch (way) {
    case 0:
      list.Add(value);
      model.push_back(value);
      break;
    case 1:
      list.AddFirst(value);
      model.insert(model.begin(), value);
      break;
    default:
      // Without an item there is no position to draw, and a bound of 0 would divide by zero. List
      // and model both stay as they are.
      if (model.empty()) break;
      const int index = draws(static_cast<int>(model.size()));
      list.InsertAfterIndex(index, value);
      // Inserting after index 0 means position 1 in the vector, hence the + 1.
      model.insert(model.begin() + index + 1, value);
  }
}

}  // namespace

// GetAt remembers the node it found last; every change of the chain must make it forget, or
// a later GetAt returns an item from the wrong place (or a freed node).
TEST(CltnPositionTest, GetAtAgreesWithAVectorThroughRandomChanges) {
  Cltn<int> list;
  std::vector<int> model;
  Draws next(12345);
  for (int step = 0; step < 4000; ++step) {
    const int size = static_cast<int>(model.size());
    // Kinds 5 and 6 change nothing, so on those steps the probes meet a node remembered from
    // before.
    const int kind = next(7);
    switch (kind) {
      case 0:
      case 1:
      case 2:
        // The step number is the value, so no value is added twice and an item fetched from a
        // wrong place cannot match by chance.
        AddToBoth(kind, step, next, list, model);
        break;
      case 3:
        if (size > 0) {
          // RemoveAt counts from 1, so the draw is raised by one here and lowered again for the
          // vector.
          const int position = next(size) + 1;
          list.RemoveAt(position);
          model.erase(model.begin() + position - 1);
        }
        break;
      case 4:
        list.RotateLastToFront();
        // Rotating the reversed range by one moves the last item to the front: {1, 2, 3} reads 3,
        // 2, 1 backwards, becomes 2, 1, 3, and so is {3, 1, 2} forwards. For an empty model
        // rbegin() + 1 would be invalid.
        if (size > 1) std::rotate(model.rbegin(), model.rbegin() + 1, model.rend());
        break;
      default:
        break;
    }
    ASSERT_EQ(list.Size(), static_cast<int>(model.size()));
    // Several probes without a change between them let a lookup start from the node the previous
    // one found, which may lie before or behind the index wanted.
    for (int probe = 0; probe < 3 && !model.empty(); ++probe) {
      const int index = next(static_cast<int>(model.size()));
      ASSERT_EQ(list.GetAt(index), model[static_cast<std::size_t>(index)]) << "step " << step;
    }
  }
}

// A long list keeps an index beside its chain; every operation that adds, removes, moves or
// overwrites an item must keep it in step, and an item held several times must still be found at
// its first occurrence. Values come from a small range so that duplicates are common, and the
// list stays long enough to be indexed most of the time.
TEST(CltnIndexTest, SearchesAgreeWithAVectorThroughRandomChanges) {
  Cltn<int> list;
  std::vector<int> model;
  Draws next(4242);
  // Searches afresh on each call, because inserting into or erasing from the vector invalidates
  // iterators kept from earlier.
  auto first_of = [&model](int value) { return std::find(model.begin(), model.end(), value); };
  for (int step = 0; step < 20000; ++step) {
    const int size = static_cast<int>(model.size());
    const int value = next(3 * Cltn<int>::kIndexFrom);
    // The list grows while short and shrinks while long, so it crosses the indexing length.
    const int kind = next(size < 2 * Cltn<int>::kIndexFrom ? 6 : 11);
    // Kinds 0 to 5 add or overwrite and so never shorten the list; 6 to 9 can remove an item, and
    // 10 splits and joins.
    switch (kind) {
      case 0:
      case 1:
      case 2:
        AddToBoth(kind, value, next, list, model);
        break;
      case 3: {
        const int anchor = next(3 * Cltn<int>::kIndexFrom);
        if (first_of(anchor) == model.end()) break;
        if (next(2) == 0) {
          list.AddBefore(value, anchor);
          model.insert(first_of(anchor), value);
        } else {
          list.AddAfter(value, anchor);
          model.insert(first_of(anchor) + 1, value);
        }
        break;
      }
      case 4: {
        // Replace overwrites the first copy of value or, if there is none, appends the
        // replacement; the model does the same.
        const int replacement = next(3 * Cltn<int>::kIndexFrom);
        list.Replace(value, replacement);
        if (first_of(value) != model.end()) {
          *first_of(value) = replacement;
        } else {
          model.push_back(replacement);
        }
        break;
      }
      case 5:
        if (list.Includes(value)) {
          // Includes has put the cursor on the first copy, which becomes value + 1 in place. A
          // search for value must now find the next copy, if there is one, and a search for value
          // + 1 may find this node.
          list.SetCurrentItem(value + 1);
          *first_of(value) = value + 1;
        }
        break;
      case 6:
      case 7:
        list.Remove(value);
        if (first_of(value) != model.end()) model.erase(first_of(value));
        break;
      case 8:
        if (size > 0) {
          const int index = next(size);
          EXPECT_EQ(list.DetachAt(index), model[static_cast<std::size_t>(index)]);
          model.erase(model.begin() + index);
        }
        break;
      case 9:
        // Found through the index, the cursor walks on from the item's first occurrence.
        if (list.Includes(value)) {
          // Taken before the removal and used until the erase, which would invalidate it: the
          // expected successor is read from the model while the removed item is still there.
          const auto at = first_of(value);
          list.RemoveCurrent();
          list.Advance();
          if (at + 1 != model.end()) {
            EXPECT_EQ(list.CurrentItem(), *(at + 1)) << "step " << step;
          } else {
            EXPECT_TRUE(list.IsDone()) << "step " << step;
          }
          model.erase(at);
        } else {
          EXPECT_TRUE(list.IsDone()) << "step " << step;
        }
        break;
      default: {
        // Split and joined again: the nodes pass through two other lists and back.
        if (size == 0) break;
        // The item may occur more than once. Split cuts at its first copy, so the first part must
        // not contain it although later copies may follow in the second.
        const int at = model[static_cast<std::size_t>(next(size))];
        Cltn<int> first, second;
        list.Split(at, first, second);
        EXPECT_FALSE(first.Contains(at));
        EXPECT_TRUE(second.Contains(at));
        // Joining restores the old order, so the model needs no change.
        list.Join(first, second);
        break;
      }
    }
    ASSERT_EQ(Items(list), model) << "step " << step << ", operation " << kind;
    for (int probe = 0; probe < 4; ++probe) {
      // Values are drawn below 3 * kIndexFrom and case 5 can raise one by 1, so 3 * kIndexFrom
      // itself may be held. The largest number drawn here is one above that and is never in the
      // list, which gives the probes a sure miss.
      const int wanted = next(3 * Cltn<int>::kIndexFrom + 2);
      ASSERT_EQ(list.Contains(wanted), first_of(wanted) != model.end())
          << "step " << step << ", item " << wanted;
    }
  }
}
