/*
 * Pins down the exact text that a misused list writes to standard error. Each row of the table
 * gives a starting list, one operation and the expected output; the test builds the list, captures
 * standard error around the operation, then compares the text and the list's contents. Where an
 * operation returns an item, the row's own lambda checks that it is the default one. A separate
 * test covers a list of pointers, whose default item is null.
 */
#include "collections/cltn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads by index and stays below Size, so it prints no range message of its own and needs no
// cursor, which some rows leave past the end.
std::vector<int> Items(const Cltn<int>& list) {
  std::vector<int> items;
  for (int i = 0; i < list.Size(); ++i) items.push_back(list.GetAtDirect(i));
  return items;
}

// One row of the table. The start value serves twice, as the list's initial contents and as what
// it must still hold afterwards. The message is compared as a whole, line end included, so a
// second line or a changed word fails the row.
struct Case {
  const char* name;
  std::vector<int> start;
  // A plain function pointer, which a lambda converts to only while it captures nothing; a row
  // therefore repeats its literals inside the lambda.
  void (*apply)(Cltn<int>&);
  const char* message;
};

// Each misuse prints exactly one line, leaves the list as it was and yields a
// default item; the only message of regular use is the missing anchor of an
// empty list.
const Case kCases[] = {
    {"AddBefore on empty",
     {},
     [](Cltn<int>& l) { l.AddBefore(1, 2); },
     "Element does not exist in collection.\n"},
    {"AddAfter on empty",
     {},
     [](Cltn<int>& l) { l.AddAfter(1, 2); },
     "Element does not exist in collection.\n"},
    {"AddBefore absent anchor", {1}, [](Cltn<int>& l) { l.AddBefore(5, 2); }, ""},
    {"AddAfter absent anchor", {1}, [](Cltn<int>& l) { l.AddAfter(5, 2); }, ""},
    {"Remove absent", {1}, [](Cltn<int>& l) { l.Remove(2); }, ""},
    {"RemoveAt out of range", {1}, [](Cltn<int>& l) { l.RemoveAt(2); }, ""},
    {"Includes on empty", {}, [](Cltn<int>& l) { EXPECT_FALSE(l.Includes(2)); }, ""},
    {"RotateLastToFront of one", {1}, [](Cltn<int>& l) { l.RotateLastToFront(); }, ""},
    {"FirstItem",
     {},
     [](Cltn<int>& l) { EXPECT_EQ(l.FirstItem(), 0); },
     "Cltn::FirstItem: the list is empty.\n"},
    {"LastItem",
     {},
     [](Cltn<int>& l) { EXPECT_EQ(l.LastItem(), 0); },
     "Cltn::LastItem: the list is empty.\n"},
    {"RemoveFirst",
     {},
     [](Cltn<int>& l) { l.RemoveFirst(); },
     "Cltn::RemoveFirst: the list is empty.\n"},
    {"RemoveLast",
     {},
     [](Cltn<int>& l) { l.RemoveLast(); },
     "Cltn::RemoveLast: the list is empty.\n"},
    {"DetachFirst",
     {},
     [](Cltn<int>& l) { EXPECT_EQ(l.DetachFirst(), 0); },
     "Cltn::DetachFirst: the list is empty.\n"},
    {"DetachLast",
     {},
     [](Cltn<int>& l) { EXPECT_EQ(l.DetachLast(), 0); },
     "Cltn::DetachLast: the list is empty.\n"},
    {"First",
     {},
     [](Cltn<int>& l) { EXPECT_EQ(l.First(), 0); },
     "Cltn::First: the list is empty.\n"},
    {"Last", {}, [](Cltn<int>& l) { EXPECT_EQ(l.Last(), 0); }, "Cltn::Last: the list is empty.\n"},
    {"Get 0",
     {1, 2},
     [](Cltn<int>& l) { EXPECT_EQ(l.Get(0), 0); },
     "Cltn::Get: position 0 is out of range.\n"},
    {"Get 3",
     {1, 2},
     [](Cltn<int>& l) { EXPECT_EQ(l.Get(3), 0); },
     "Cltn::Get: position 3 is out of range.\n"},
    {"GetAt 2",
     {1, 2},
     [](Cltn<int>& l) { EXPECT_EQ(l.GetAt(2), 0); },
     "Cltn::GetAt: index 2 is out of range.\n"},
    {"GetAtDirect -1",
     {1, 2},
     [](Cltn<int>& l) { EXPECT_EQ(l.GetAtDirect(-1), 0); },
     "Cltn::GetAtDirect: index -1 is out of range.\n"},
    {"DetachAt 2",
     {1, 2},
     [](Cltn<int>& l) { EXPECT_EQ(l.DetachAt(2), 0); },
     "Cltn::DetachAt: index 2 is out of range.\n"},
    {"Before first",
     {1, 2},
     [](Cltn<int>& l) { EXPECT_EQ(l.Before(1), 0); },
     "Cltn::Before: the item is not in the list or is its first item.\n"},
    {"Before absent",
     {1, 2},
     [](Cltn<int>& l) { EXPECT_EQ(l.Before(7), 0); },
     "Cltn::Before: the item is not in the list or is its first item.\n"},
    {"CurrentItem off",
     {1},
     [](Cltn<int>& l) { EXPECT_EQ(l.CurrentItem(), 0); },
     "Cltn::CurrentItem: the cursor is not on an item.\n"},
    {"Next past end",
     {1},
     [](Cltn<int>& l) {
       // Puts the cursor on the only item, so that Next steps off the end and finds nothing to
       // return. The message is the one for a cursor that is off an item.
       l.Reset();
       EXPECT_EQ(l.Next(), 0);
     },
     "Cltn::Next: the cursor is not on an item.\n"},
    {"PeekNext at end",
     {1},
     [](Cltn<int>& l) {
       // Here the cursor stays on the item and only its successor is lacking, hence a different
       // message from that of Next.
       l.Reset();
       EXPECT_EQ(l.PeekNext(), 0);
     },
     "Cltn::PeekNext: there is no item after the cursor.\n"},
    {"SetCurrentItem off",
     {1},
     [](Cltn<int>& l) { l.SetCurrentItem(5); },
     "Cltn::SetCurrentItem: the cursor is not on an item.\n"},
    {"RemoveCurrent off",
     {1},
     [](Cltn<int>& l) { l.RemoveCurrent(); },
     "Cltn::RemoveCurrent: the cursor is not on an item.\n"},
    {"RemoveCurrentIf off",
     {1},
     [](Cltn<int>& l) { l.RemoveCurrentIf(1); },
     "Cltn::RemoveCurrentIf: the cursor is not on an item.\n"},
    {"Assign itself",
     {1},
     [](Cltn<int>& l) { l.Assign(l); },
     "Cltn::Assign: a list cannot be assigned to itself.\n"},
    {"Split absent",
     {1},
     [](Cltn<int>& l) {
       // The parts are empty and distinct, so the absent 7 is the only thing wrong with the call.
       Cltn<int> a, b;
       l.Split(7, a, b);
     },
     "Cltn::Split: the item is not in the list.\n"},
    {"Split into full part",
     {1},
     [](Cltn<int>& l) {
       // The item 1 is in the list, which leaves the filled part b as the only reason to refuse.
       Cltn<int> a, b;
       b.Add(3);
       l.Split(1, a, b);
     },
     "Cltn::Split: the parts must be empty.\n"},
    {"Split into itself",
     {1},
     [](Cltn<int>& l) {
       // The second part is the list itself, which also holds an item. The message is about the
       // parts not being separate lists, so that check has to come before the one for empty parts.
       Cltn<int> a;
       l.Split(1, a, l);
     },
     "Cltn::Split: the parts must be two lists other than this one.\n"},
    {"Join into full list",
     {1},
     [](Cltn<int>& l) {
       // Both parts are valid here; the call is refused because l already holds 1, and joining
       // must not drop or mix in what is there.
       Cltn<int> a, b;
       a.Add(2);
       b.Add(3);
       l.Join(a, b);
     },
     "Cltn::Join: the list must be empty.\n"},
    {"Join same part twice",
     {1},
     [](Cltn<int>& l) {
       // Two rules are broken at once, as l is not empty either. The expected message shows that
       // the parts are compared before the list is tested for being empty.
       Cltn<int> a;
       a.Add(2);
       l.Join(a, a);
     },
     "Cltn::Join: the parts must be two lists other than this one.\n"},
};

TEST(CltnDiagnosticsTest, MessagesOnStandardError) {
  for (const Case& c : kCases) {
    Cltn<int> list;
    for (int item : c.start) list.Add(item);
    // Capturing starts once the list is filled, so only the output of the operation is compared.
    // GoogleTest allows one capture of standard error at a time: GetCapturedStderr must end this
    // one before the next row begins.
    testing::internal::CaptureStderr();
    c.apply(list);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.name;
    // Checked after the capture has ended, so reading the list cannot add to the text under test.
    EXPECT_EQ(Items(list), c.start) << c.name;
  }
}

// The table's int rows expect 0 as the default item; for pointers it has to be null. An owner that
// deletes what DetachLast returns then does nothing on an empty list, as deleting a null pointer
// has no effect.
TEST(CltnDiagnosticsTest, MisuseOnPointerListYieldsNull) {
  Cltn<int*> list;
  testing::internal::CaptureStderr();
  EXPECT_EQ(list.DetachLast(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cltn::DetachLast: the list is empty.\n");
}

}  // namespace
