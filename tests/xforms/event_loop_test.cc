// The program's event loop with the real toolkit: keys read late keep the modifiers they were
// typed with.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>

#include "ui/event_loop.h"
#include "ui/text_fields.h"
#include "xforms/form_walk.h"

namespace {

int gSaves = 0;

void OnSave(FL_OBJECT*, long) { ++gSaves; }

// A key pressed over `field` with the modifiers `state`, put in Xlib's queue as the server would
// have sent it: the toolkit reads it after the keyboard has moved on (here: no key is down).
void QueueKey(FL_FORM* form, FL_OBJECT* field, KeySym symbol, unsigned int state) {
  Display* display = fl_get_display();
  XEvent event{};
  event.xkey.type = KeyPress;
  event.xkey.display = display;
  event.xkey.window = form->window;
  event.xkey.root = DefaultRootWindow(display);
  event.xkey.x = field->x + 5;
  event.xkey.y = field->y + 5;
  event.xkey.state = state;
  event.xkey.keycode = XKeysymToKeycode(display, symbol);
  event.xkey.same_screen = True;
  XPutBackEvent(display, &event);
}

// The toolkit tells a shortcut with Alt by asking which keys are down when it reads the key: a
// key typed with Alt but read after Alt was let go typed its letter into the field instead.
TEST(EventLoop, AKeyTypedWithAltIsTheShortcutWhenReadAfterAltIsLetGo) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  FL_FORM* form = fl_bgn_form(FL_UP_BOX, 320, 80);
  FL_OBJECT* field = AddTextField(FL_NORMAL_INPUT, 10, 25, 200, 30, "");
  FL_OBJECT* save = fl_add_button(FL_NORMAL_BUTTON, 220, 25, 90, 30, "Save");
  fl_set_object_shortcut(save, "#s", 0);
  fl_set_object_callback(save, OnSave, 0);
  fl_end_form();
  fl_show_form(form, FL_PLACE_CENTER, FL_NOBORDER, "Keys");
  ASSERT_TRUE(HandleEventsUntil([form] { return form->visible == FL_VISIBLE; }));
  fl_set_focus_object(form, field);
  gSaves = 0;

  QueueKey(form, field, XK_s, Mod1Mask);
  EXPECT_TRUE(HandleEventsUntil([] { return gSaves == 1; })) << "Alt+S did not press Save";
  EXPECT_STREQ(fl_get_input(field), "");

  QueueKey(form, field, XK_s, 0);
  EXPECT_TRUE(HandleEventsUntil([field] { return std::string(fl_get_input(field)) == "s"; }));
  EXPECT_EQ(gSaves, 1);

  fl_hide_form(form);
  fl_free_form(form);
}

}  // namespace
