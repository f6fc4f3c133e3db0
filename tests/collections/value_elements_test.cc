#include "collections/value_elements.h"

#include "collections/cltn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

static_assert(!std::is_same<Cltn<TransformationCode>, Cltn<int>>::value,
              "codes have a list type of their own");
static_assert(sizeof(TransformationCode) == sizeof(int), "a code is as wide as int");

// Whether a list holding `held` finds `asked`, through every search path.
template <class T>
void ExpectFound(const T& held, const T& asked, bool found, const char* name) {
  Cltn<T> list;
  list.Add(held);
  EXPECT_EQ(list.Includes(asked), found) << name;
  EXPECT_EQ(list.IndexOf(asked), found ? 0 : -1) << name;
  list.Remove(asked);
  EXPECT_EQ(list.IsEmpty(), found) << name;
}

TEST(ValueElementsTest, EqualityUsedByTheList) {
  const float nan_f = std::numeric_limits<float>::quiet_NaN();
  const double nan_d = std::numeric_limits<double>::quiet_NaN();
  ExpectFound(TransformationChoice(4, true), TransformationChoice(4, true), true, "choice same");
  ExpectFound(TransformationChoice(4, true), TransformationChoice(4, false), false,
              "choice other flag");
  ExpectFound(TransformationChoice(4, true), TransformationChoice(5, true), false,
              "choice other code");
  ExpectFound(IdPair(1, 2), IdPair(1, 2), true, "pair same");
  ExpectFound(IdPair(1, 2), IdPair(1, 3), false, "pair other second");
  ExpectFound(IdPair(1, 2), IdPair(2, 2), false, "pair other first");
  ExpectFound(TransformationCode{7}, TransformationCode{7}, true, "code same");
  ExpectFound(TransformationCode{7}, TransformationCode{8}, false, "code other");
  ExpectFound(FiveWordRecord(1, 2, 3, 4, 5), FiveWordRecord(1, 9, 3, 9, 9), true,
              "record words 2, 4, 5 ignored");
  ExpectFound(FiveWordRecord(1, 2, 3, 4, 5), FiveWordRecord(9, 2, 3, 4, 5), false,
              "record other first word");
  ExpectFound(FiveWordRecord(1, 2, 3, 4, 5), FiveWordRecord(1, 2, 9, 4, 5), false,
              "record other third word");
  ExpectFound(3, 3, true, "int");
  ExpectFound(1.5f, 1.5f, true, "float");
  ExpectFound(0.0f, -0.0f, true, "float zero");
  ExpectFound(nan_f, nan_f, false, "float NaN");
  ExpectFound(0.0, -0.0, true, "double zero");
  ExpectFound(nan_d, nan_d, false, "double NaN");
}

TEST(ValueElementsTest, ValuesAreCopiedInAndOut) {
  Cltn<IdPair> pairs;
  IdPair pair(1, 2);
  pairs.Add(pair);
  pair.second = 5;
  EXPECT_EQ(pairs.FirstItem(), IdPair(1, 2));

  Cltn<float> extents;
  for (float f : {3.0f, 1.0f, 2.0f}) extents.Append(f);
  std::vector<float> taken;
  while (!extents.IsEmpty()) taken.push_back(extents.DetachFirst());
  EXPECT_EQ(taken, (std::vector<float>{3.0f, 1.0f, 2.0f}));
}

TEST(ValueElementsTest, PopUpEntryPickedByPosition) {
  Cltn<TransformationChoice> choices;
  choices.Append(TransformationChoice(10, true));
  choices.Append(TransformationChoice(11, false));
  const TransformationChoice chosen = choices.Get(2);
  EXPECT_EQ(chosen.code, 11);
  EXPECT_EQ(chosen.applicable, 0);

  Cltn<TransformationCode> codes;
  codes.Append(TransformationCode{3});
  int sum = 0;
  for (codes.Reset(); !codes.IsDone(); codes.Advance()) sum += codes.CurrentItem();
  EXPECT_EQ(sum, 3);
}

}  // namespace
