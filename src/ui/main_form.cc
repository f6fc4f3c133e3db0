// The main window's form: its objects, their labels and fonts, how they follow a resize of the
// window, and the callbacks of the objects that act.
#include "ui/main_form.h"

#include "ui/canvas.h"
#include "ui/condition_panel_view.h"
#include "ui/forms/form_parts.h"
#include "ui/main_menus.h"
#include "ui/responsibility_list_view.h"
#include "ui/text_fields.h"

MainForm* gMainForm = nullptr;

namespace {

constexpr int kFormWidth = 952;
constexpr int kFormHeight = 746;

// Keeps its place and size at the top left whatever the window does.
void StayTopLeft(FL_OBJECT* object) { fl_set_object_gravity(object, FL_NorthWest, FL_NorthWest); }

// The right-hand column: stays against the right edge; lists and the description take their
// share of the new height, buttons keep their size.
void RightColumn(FL_OBJECT* object, bool stretch) {
  fl_set_object_gravity(object, FL_East, FL_East);
  fl_set_object_resize(object, stretch ? FL_RESIZE_Y : FL_RESIZE_NONE);
}

FL_OBJECT* AddMenu(int x, int y, int w, int h, const char* label, const char* shortcut,
                   FL_CALLBACKPTR callback) {
  FL_OBJECT* menu = fl_add_menu(FL_PULLDOWN_MENU, x, y, w, h, label);
  fl_set_object_shortcut(menu, shortcut, 1);
  fl_set_object_lsize(menu, FL_MEDIUM_SIZE);
  StayTopLeft(menu);
  if (callback != nullptr) fl_set_object_callback(menu, callback, 0);
  return menu;
}

FL_OBJECT* AddColumnButton(int x, int y, int w, int h, const char* label) {
  FL_OBJECT* button = AddBoldButton(x, y, w, h, label);
  RightColumn(button, false);
  return button;
}

FL_OBJECT* AddConditionList(int x, int y, int w, int h) {
  FL_OBJECT* list = AddList(FL_MULTI_BROWSER, x, y, w, h, "");
  fl_set_object_lalign(list, FL_ALIGN_TOP);
  SetBoldLabel(list, FL_MEDIUM_SIZE);
  RightColumn(list, true);
  return list;
}

FL_OBJECT* AddScrollBar(int type, int x, int y, int w, int h, FL_CALLBACKPTR callback) {
  FL_OBJECT* bar = fl_add_scrollbar(type, x, y, w, h, "");
  fl_set_scrollbar_value(bar, 0.0);
  fl_set_scrollbar_size(bar, 0.5);
  fl_set_scrollbar_increment(bar, 0.1, 0.1);
  fl_set_object_return(bar, FL_RETURN_END_CHANGED);
  fl_set_object_callback(bar, callback, 0);
  return bar;
}

}  // namespace

MainForm* create_form_Main() {
  auto* record = new MainForm;
  record->form = fl_bgn_form(FL_NO_BOX, kFormWidth, kFormHeight);

  record->background = fl_add_box(FL_UP_BOX, 0, 0, kFormWidth, kFormHeight, "");

  record->canvas = fl_add_canvas(FL_NORMAL_CANVAS, 10, 165, 660, 550, "");
  fl_set_object_gravity(record->canvas, FL_NorthWest, FL_SouthEast);

  record->title_frame = fl_add_box(FL_FRAME_BOX, 8, 44, 684, 117, "");
  fl_set_object_gravity(record->title_frame, FL_NorthWest, FL_NorthEast);

  // Wider than the column's other objects: the longest captions of the condition lists need it.
  record->condition_frame = fl_add_frame(FL_ENGRAVED_FRAME, 700, 254, 249, 312, "");
  RightColumn(record->condition_frame, true);

  record->responsibilities = AddList(FL_MULTI_BROWSER, 705, 40, 230, 180, "Responsibilities");
  fl_set_object_lalign(record->responsibilities, FL_ALIGN_TOP);
  SetBoldLabel(record->responsibilities, FL_MEDIUM_SIZE);
  RightColumn(record->responsibilities, true);
  fl_set_object_callback(record->responsibilities, OnMainResponsibilities, 0);

  record->map_title = AddTextField(FL_NORMAL_INPUT, 87, 52, 300, 26, "Map Title");
  SetBoldLabel(record->map_title);
  StayTopLeft(record->map_title);
  fl_set_object_callback(record->map_title, OnMainMapTitle, 0);

  record->description = AddTextField(FL_MULTILINE_INPUT, 700, 596, 234, 132, "Description");
  fl_set_object_lalign(record->description, FL_ALIGN_TOP);
  // 12-point, not 14 as the lists' titles: at 14 points the longest label the field takes after
  // a selection ("Description of Timestamp Point") is wider than the room between the canvas's
  // scroll bar and the window's edge.
  SetBoldLabel(record->description);
  RightColumn(record->description, true);
  fl_set_object_callback(record->description, OnMainDescription, 0);

  record->tool_group = fl_bgn_group();
  record->component_tool = fl_add_bitmapbutton(FL_RADIO_BUTTON, 28, 115, 59, 25, "Component");
  fl_set_object_callback(record->component_tool, OnMainComponentTool, 0);
  record->path_tool = fl_add_bitmapbutton(FL_RADIO_BUTTON, 98, 115, 55, 25, "Path");
  fl_set_object_callback(record->path_tool, OnMainPathTool, 0);
  record->select_tool = fl_add_bitmapbutton(FL_RADIO_BUTTON, 153, 115, 54, 25, "Select");
  fl_set_object_callback(record->select_tool, OnMainSelectTool, 0);
  for (FL_OBJECT* tool : {record->component_tool, record->path_tool, record->select_tool}) {
    // The bitmap fills the button; the name goes under it.
    fl_set_object_lalign(tool, FL_ALIGN_BOTTOM);
    SetBoldLabel(tool);
    StayTopLeft(tool);
  }
  fl_end_group();

  record->decomposition_level = AddList(FL_HOLD_BROWSER, 415, 52, 271, 88, "Decomposition Level");
  SetBoldLabel(record->decomposition_level);
  fl_set_object_gravity(record->decomposition_level, FL_NorthWest, FL_NorthEast);
  fl_set_object_callback(record->decomposition_level, OnMainDecompositionLevel, 0);

  record->edit_group = fl_bgn_group();
  record->delete_first = AddColumnButton(857, 384, 66, 25, "Delete");
  record->edit_first = AddColumnButton(788, 384, 65, 25, "Edit");
  record->delete_second = AddColumnButton(858, 534, 66, 25, "Delete");
  record->edit_second = AddColumnButton(784, 534, 65, 25, "Edit");
  fl_end_group();

  record->edit_responsibility = AddColumnButton(744, 226, 154, 22, "Edit Responsibility");
  fl_set_object_callback(record->edit_responsibility, OnMainEditResponsibility, 0);

  record->list_group = fl_bgn_group();
  record->first_condition_list = AddConditionList(706, 280, 237, 95);
  record->add_first = AddColumnButton(714, 384, 66, 25, "Add");
  record->second_condition_list = AddConditionList(706, 432, 237, 95);
  record->add_second = AddColumnButton(706, 534, 72, 25, "Add");
  fl_end_group();
  // The condition panel: the argument is the list, 0 for the first and 1 for the second.
  fl_set_object_callback(record->first_condition_list, OnMainConditionBrowser, 0);
  fl_set_object_callback(record->second_condition_list, OnMainConditionBrowser, 1);
  fl_set_object_callback(record->add_first, OnMainAddCondition, 0);
  fl_set_object_callback(record->add_second, OnMainAddCondition, 1);
  fl_set_object_callback(record->edit_first, OnMainEditCondition, 0);
  fl_set_object_callback(record->edit_second, OnMainEditCondition, 1);
  fl_set_object_callback(record->delete_first, OnMainDeleteCondition, 0);
  fl_set_object_callback(record->delete_second, OnMainDeleteCondition, 1);

  record->about_menu = AddMenu(633, 17, 60, 21, "About", "#B#b", HelpMenu);

  record->horizontal_scroll =
      AddScrollBar(FL_HOR_SCROLLBAR, 8, 721, 664, 16, OnMainHorizontalScroll);
  fl_set_object_gravity(record->horizontal_scroll, FL_SouthWest, FL_SouthEast);
  record->vertical_scroll =
      AddScrollBar(FL_VERT_SCROLLBAR, 674, 163, 16, 556, OnMainVerticalScroll);
  fl_set_object_gravity(record->vertical_scroll, FL_NorthEast, FL_SouthEast);

  record->scale = fl_add_choice(FL_NORMAL_CHOICE, 207, 115, 59, 25, "Scale");
  // Wide enough for its longest item, "Fix Components".
  record->editing_mode = fl_add_choice(FL_NORMAL_CHOICE, 270, 115, 140, 25, "Editing Mode");
  for (FL_OBJECT* choice : {record->scale, record->editing_mode}) {
    fl_set_object_lalign(choice, FL_ALIGN_BOTTOM);
    SetBoldLabel(choice);
    StayTopLeft(choice);
  }
  // The scale's items are larger than the other texts, as the menus' titles.
  MakeBoldChoice(record->scale, FL_MEDIUM_SIZE);
  MakeBoldChoice(record->editing_mode);
  fl_addto_choice(record->editing_mode, " Full Editing | Fix Components | Fix All Positions ");
  fl_set_object_callback(record->scale, OnMainScale, 0);
  fl_set_object_callback(record->editing_mode, OnMainEditingMode, 0);

  record->navigation_mode = AddList(FL_NORMAL_BROWSER, 147, 85, 254, 25, "Navigation Mode");
  fl_set_object_lalign(record->navigation_mode, FL_ALIGN_LEFT);
  SetBoldLabel(record->navigation_mode);
  StayTopLeft(record->navigation_mode);
  MakeOneLineField(record->navigation_mode);

  record->file_menu = AddMenu(10, 18, 43, 20, "File", "#f#f", FileMenu);
  record->components_menu = AddMenu(53, 18, 114, 20, "Components", "#C#c", ComponentsMenu);
  // The Options entries carry their own callbacks.
  record->options_menu = AddMenu(167, 17, 72, 21, "Options", "#O#o", nullptr);
  record->performance_menu = AddMenu(239, 18, 115, 20, "Performance", "#P#p", PerformanceMenu);
  record->maps_menu = AddMenu(354, 17, 55, 21, "Maps", "#M#m", MapsMenu);
  record->align_menu = AddMenu(409, 18, 52, 20, "Align", "#A#a", AlignMenu);
  record->utilities_menu = AddMenu(461, 18, 67, 20, "Utilities", "#U#u", UtilitiesMenu);
  record->scenarios_menu = AddMenu(528, 18, 90, 20, "Scenarios", "#S#s", ScenariosMenu);

  fl_end_form();
  return record;
}
