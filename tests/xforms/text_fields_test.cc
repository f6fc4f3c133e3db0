// The program's text fields with the real toolkit: what a double click copies, where a middle
// click pastes it and what it pastes of another program's selection.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include "support/x_selection_owner.h"
#include "ui/text_fields.h"
#include "xforms/form_walk.h"

namespace {

std::string CutBuffer() {
  int size = 0;
  char* bytes = XFetchBuffer(fl_get_display(), &size, 0);
  const std::string text =
      bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(size)) : "";
  if (bytes != nullptr) XFree(bytes);
  return text;
}

// A word chosen with a double click was copied with the blank after it, and a middle click in the
// same field pasted it over the chosen word, the cursor left inside the text.
TEST(TextFields, ADoubleClickCopiesTheWordAloneAndAMiddleClickPastesItWhereItIsClicked) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  FL_FORM* form = fl_bgn_form(FL_UP_BOX, 420, 80);
  FL_OBJECT* field = AddTextField(FL_NORMAL_INPUT, 10, 25, 400, 30, "");
  fl_end_form();
  const std::string before = "a wordinthemiddle z";
  fl_set_input(field, before.c_str());
  fl_show_form(form, FL_PLACE_CENTER, FL_NOBORDER, "Text field");
  ASSERT_TRUE(HandleEventsUntil([form] { return form->visible == FL_VISIBLE; }));
  ForgetEveryCopy();

  const auto width = [field](const std::string& text) {
    return fl_get_string_width(field->lstyle, field->lsize, text.c_str(),
                               static_cast<int>(text.size()));
  };
  ClickInForm(form, field->x + 5 + width("a ") + width("wordinthemiddle") / 2,
              field->y + field->h / 2, 1, true);
  ASSERT_TRUE(HandleEventsUntil([] { return !CutBuffer().empty(); })) << "nothing was copied";
  EXPECT_EQ(CutBuffer(), "wordinthemiddle");

  // At the end of the text and at its start; the word chosen stays.
  const struct {
    int x;
    std::string after;
    int cursor;
  } pastes[] = {
      {field->x + field->w - 10, before + "wordinthemiddle", 34},
      {field->x + 3, "wordinthemiddle" + before + "wordinthemiddle", 15},
  };
  for (const auto& paste : pastes) {
    SCOPED_TRACE(paste.after);
    ClickInForm(form, paste.x, field->y + field->h / 2, 2);
    EXPECT_TRUE(HandleEventsUntil([&] { return fl_get_input(field) == paste.after; }))
        << fl_get_input(field);
    int column = -1, line = -1;
    fl_get_input_cursorpos(field, &column, &line);
    EXPECT_EQ(column, paste.cursor) << "the cursor stands after what was pasted";
  }
  fl_hide_form(form);
  fl_free_form(form);
}

// Another program's selection, whichever way that program answers: the toolkit asked for STRING
// alone and spun for good on any other answer (UTF8_STRING as xclip gives it, a text in pieces).
// A middle click at the end of the field's text pastes the text as typed there (Latin-1, "?" for
// what Latin-1 cannot hold, the first line in a one-line field, no more than the field's limit,
// only what a number field's check lets through, no line longer than the field can show) or
// nothing, and the field answers the next click, which puts its cursor at the start of a line.
TEST(TextFields, AMiddleClickPastesAnotherProgramsSelectionHoweverItAnswersAndTheFieldGoesOn) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  std::string lines, one_line;
  while (lines.size() < 300 * 1024) lines += "all work and no play\n";
  while (one_line.size() < 300 * 1024) one_line += "all work and no play ";
  const struct {
    SelectionAnswer answer;
    std::string offered;
    int type;
    int limit;
    std::string before;
    std::string after;
  } cases[] = {
      {SelectionAnswer::kString, "caf\xe9 cr\xe8me", FL_NORMAL_INPUT, 0, "ab",
       "abcaf\xe9 cr\xe8me"},
      {SelectionAnswer::kUtf8, "caf\u00e9 \u2192 cr\u00e8me\nsecond line", FL_NORMAL_INPUT, 0, "ab",
       "abcaf\xe9 ? cr\xe8me"},
      {SelectionAnswer::kUtf8, "caf\u00e9 cr\u00e8me", FL_NORMAL_INPUT, 6, "ab", "abcaf\xe9"},
      {SelectionAnswer::kUtf8, "3a4", FL_INT_INPUT, 0, "12", "1234"},
      {SelectionAnswer::kRefusal, "refused", FL_NORMAL_INPUT, 0, "ab", "ab"},
      {SelectionAnswer::kIncr, lines, FL_MULTILINE_INPUT, 0, "ab", "ab" + lines},
      {SelectionAnswer::kIncr, one_line, FL_NORMAL_INPUT, 0, "ab", "ab"},
      {SelectionAnswer::kNoAnswer, "never sent", FL_NORMAL_INPUT, 0, "ab", "ab"},
  };
  for (const auto& paste : cases) {
    SCOPED_TRACE("case " + std::to_string(&paste - cases) + ": " + paste.offered.substr(0, 20));
    FL_FORM* form = fl_bgn_form(FL_UP_BOX, 420, 100);
    FL_OBJECT* field = AddTextField(paste.type, 10, 20, 400, 60, "");
    fl_end_form();
    fl_set_input_maxchars(field, paste.limit);
    fl_set_input(field, paste.before.c_str());
    fl_show_form(form, FL_PLACE_CENTER, FL_NOBORDER, "Text field");
    ASSERT_TRUE(HandleEventsUntil([form] { return form->visible == FL_VISIBLE; }));
    XSelectionOwner owner(DisplayString(fl_get_display()), paste.offered, paste.answer);
    ASSERT_TRUE(owner.Owning());

    ClickInForm(form, field->x + field->w - 30, field->y + 12, 2);
    ClickInForm(form, field->x + 3, field->y + 12, 1);
    EXPECT_TRUE(HandleEventsUntil([field] {
      int column = -1, line = -1;
      fl_get_input_cursorpos(field, &column, &line);
      return column == 0;
    })) << "the click after the paste went unanswered";
    const std::string held = fl_get_input(field);
    EXPECT_EQ(held.size(), paste.after.size());
    EXPECT_TRUE(held == paste.after) << held.substr(0, 80);
    fl_hide_form(form);
    fl_free_form(form);
  }
}

}  // namespace

namespace {

// A click puts the cursor after the character under it (its left part included, as the toolkit
// always did), in a short field and far into a long one that shows the end of its text: there
// the toolkit measured the line some 26,000 times for one click. A click past the text's end
// puts the cursor at the end.
TEST(TextFields, AClickPutsTheCursorAfterTheCharacterUnderItInAShortAndALongField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  FL_FORM* form = fl_bgn_form(FL_UP_BOX, 420, 80);
  FL_OBJECT* field = AddTextField(FL_NORMAL_INPUT, 10, 25, 400, 30, "");
  fl_end_form();
  fl_show_form(form, FL_PLACE_CENTER, FL_NOBORDER, "Text field");
  ASSERT_TRUE(HandleEventsUntil([form] { return form->visible == FL_VISIBLE; }));
  const auto width = [field](const std::string& text) {
    return fl_get_string_width(field->lstyle, field->lsize, text.c_str(),
                               static_cast<int>(text.size()));
  };
  std::string long_text;
  while (long_text.size() < 20000) long_text += "Caf\xE9 d\xE9j\xE0 vu, ";
  const struct {
    std::string text;
    std::size_t wide;  // where a wide character stands
  } cases[] = {{"ab W cd", 3}, {long_text + "xy W z", long_text.size() + 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    std::string text = c.text;
    fl_set_input(field, text.c_str());
    fl_set_focus_object(form, field);
    fl_set_input_cursorpos(field, static_cast<int>(text.size()), 1);
    // The field shows the end of its text, as after the End key.
    fl_set_input_xoffset(field, std::max(0, width(text) - field->w + 20));
    ASSERT_TRUE(HandleEventsUntil([] { return true; }));
    const int left = field->x + 5 - fl_get_input_xoffset(field);
    ClickInForm(form, left + width(text.substr(0, c.wide)) + width("W") / 2,
                field->y + field->h / 2, 1);
    int column = -1, line = -1;
    EXPECT_TRUE(HandleEventsUntil([&] {
      fl_get_input_cursorpos(field, &column, &line);
      return column == static_cast<int>(c.wide) + 1;
    })) << "the cursor stands at "
        << column;
    ClickInForm(form, field->x + field->w - 3, field->y + field->h / 2, 1);
    EXPECT_TRUE(HandleEventsUntil([&] {
      fl_get_input_cursorpos(field, &column, &line);
      return column == static_cast<int>(text.size());
    })) << "the cursor stands at "
        << column;
  }
  fl_hide_form(form);
  fl_free_form(form);
}

}  // namespace
