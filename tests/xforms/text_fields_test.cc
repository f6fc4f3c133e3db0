// The program's text fields with the real toolkit: what a double click copies and where a middle
// click pastes it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>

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

}  // namespace
