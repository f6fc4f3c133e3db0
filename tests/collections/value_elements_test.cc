/*
 * Checks how a Cltn compares and stores elements that are plain values. One helper puts a single
 * element in a list and asks for another through Includes, IndexOf and Remove, which must agree.
 * The second test shows that the list holds copies and gives them back in order.
 */
#include "collections/value_elements.h"

#include "collections/cltn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Whether a list holding `held` finds `asked`, through every search path.
template <class T>
void ExpectFound(const T& held, const T& asked, bool found, const char* name) {
  Cltn<T> list;
  list.Add(held);
  EXPECT_EQ(list.Includes(asked), found) << name;
  EXPECT_EQ(list.IndexOf(asked), found ? 0 : -1) << name;
  // Remove takes a value, not a place: the list ends up empty only if the value asked for matched
  // the one held.
  list.Remove(asked);
  EXPECT_EQ(list.IsEmpty(), found) << name;
}

TEST(ValueElementsTest, EqualityUsedByTheList) {
  const float nan_f = std::numeric_limits<float>::quiet_NaN();
  const double nan_d = std::numeric_limits<double>::quiet_NaN();
  ExpectFound(IdPair(1, 2), IdPair(1, 2), true, "pair same");
  ExpectFound(IdPair(1, 2), IdPair(1, 3), false, "pair other second");
  ExpectFound(IdPair(1, 2), IdPair(2, 2), false, "pair other first");
  ExpectFound(FiveWordRecord(1, 2, 3, 4, 5), FiveWordRecord(1, 9, 3, 9, 9), true,
              "record words 2, 4, 5 ignored");
  ExpectFound(FiveWordRecord(1, 2, 3, 4, 5), FiveWordRecord(9, 2, 3, 4, 5), false,
              "record other first word");
  ExpectFound(FiveWordRecord(1, 2, 3, 4, 5), FiveWordRecord(1, 2, 9, 4, 5), false,
              "record other third word");
  ExpectFound(3, 3, true, "int");
  ExpectFound(1.5f, 1.5f, true, "float");
  // The two zeros differ in their bits but are equal, and a NaN differs even from itself, so
  // comparing bytes would fail these rows.
  ExpectFound(0.0f, -0.0f, true, "float zero");
  ExpectFound(nan_f, nan_f, false, "float NaN");
  ExpectFound(0.0, -0.0, true, "double zero");
  ExpectFound(nan_d, nan_d, false, "double NaN");
}

TEST(ValueElementsTest, ValuesAreCopiedInAndOut) {
  Cltn<IdPair> pairs;
  IdPair pair(1, 2);
  pairs.Add(pair);
  // Changing the original after Add must leave the list's element at (1, 2).
  pair.second = 5;
  EXPECT_EQ(pairs.FirstItem(), IdPair(1, 2));

  Cltn<float> extents;
  for (float f : {3.0f, 1.0f, 2.0f}) extents.Append(f);
  std::vector<float> taken;
  while (!extents.IsEmpty()) taken.push_back(extents.DetachFirst());
  EXPECT_EQ(taken, (std::vector<float>{3.0f, 1.0f, 2.0f}));
}

}  // namespace
