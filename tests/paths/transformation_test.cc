/*
 * Checks how a TransformationChoice behaves as a list item and how the menu texts are written.
 * Lists find and remove a choice only when both its transformation and its flag match. Each menu
 * text must be the streamed name of its transformation between two blanks, which keeps pop-ups and
 * diagnostics in step.
 */
#include "paths/transformation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "collections/cltn.h"

namespace {

using T = Transformation;

TEST(TransformationTest, ListsFindAChoiceByBothFields) {
  struct Case {
    const char* name;
    TransformationChoice asked;
    bool found;
  };
  const TransformationChoice held(T::kAddStub, true);
  const Case cases[] = {{"same", TransformationChoice(T::kAddStub, true), true},
                        {"other flag", TransformationChoice(T::kAddStub, false), false},
                        {"other transformation", TransformationChoice(T::kAddTimer, true), false}};
  for (const Case& c : cases) {
    Cltn<TransformationChoice> list;
    list.Add(held);
    EXPECT_EQ(list.Includes(c.asked), c.found) << c.name;
    EXPECT_EQ(list.IndexOf(c.asked), c.found ? 0 : -1) << c.name;
    // Removing a choice that is not held must leave the list unchanged.
    list.Remove(c.asked);
    EXPECT_EQ(list.IsEmpty(), c.found) << c.name;
  }
}

TEST(TransformationTest, PopUpEntryPickedByPosition) {
  Cltn<TransformationChoice> choices;
  choices.Append(TransformationChoice(T::kCreateGoal, true));
  choices.Append(TransformationChoice(T::kEditGoal, false));
  // Get counts from 1, whereas IndexOf above counts from 0.
  const TransformationChoice chosen = choices.Get(2);
  EXPECT_EQ(chosen.transformation, T::kEditGoal);
  EXPECT_FALSE(chosen.applicable);
}

TEST(TransformationTest, EveryMenuTextIsBlankedAndNamesItInDiagnostics) {
  for (const TransformationEntry& row : kTransformationTable) {
    const std::string text = row.menu_text;
    // Two blanks and at least one character; stopping here keeps front and back off an empty
    // string.
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.front(), ' ') << text;
    EXPECT_EQ(text.back(), ' ') << text;
    std::ostringstream name;
    name << row.transformation;
    EXPECT_EQ(" " + name.str() + " ", text);
  }
}

}  // namespace
