#include "ui/forms/form_objects.h"

#include "ui/canvas.h"
#include "ui/toolkit_text.h"

FL_OBJECT* LabelledObject(FL_OBJECT* object, int align, FL_CALLBACKPTR callback, long data) {
  fl_set_object_lalign(object, align);
  fl_set_object_lsize(object, FL_NORMAL_SIZE);
  fl_set_object_lstyle(object, FL_BOLD_STYLE);
  fl_set_object_callback(object, callback != nullptr ? callback : IgnoreObjectEvent, data);
  return object;
}

void ShowObject(FL_OBJECT* object, bool shown) {
  if (shown) {
    fl_show_object(object);
  } else {
    fl_hide_object(object);
  }
}

void ActivateObject(FL_OBJECT* object, bool active) {
  if (active) {
    fl_activate_object(object);
    fl_set_object_lcol(object, FL_BLACK);
  } else {
    fl_deactivate_object(object);
    fl_set_object_lcol(object, FL_INACTIVE);
  }
}

void MakeChoosableList(FL_OBJECT* browser, int style) {
  fl_set_browser_fontsize(browser, FL_NORMAL_SIZE);
  fl_set_browser_fontstyle(browser, style);
  fl_set_object_return(browser, FL_RETURN_ALWAYS);
}

void MakeBoldChoice(FL_OBJECT* choice) {
  fl_set_choice_fontsize(choice, FL_NORMAL_SIZE);
  fl_set_choice_fontstyle(choice, FL_BOLD_STYLE);
}

void FillBrowser(FL_OBJECT* browser, const std::vector<std::string>& lines) {
  fl_clear_browser(browser);
  for (const std::string& line : lines) fl_add_browser_line(browser, ToolkitText(line).c_str());
}

void SelectBrowserLine(FL_OBJECT* browser, int line, bool scroll) {
  if (line <= 0) {
    fl_deselect_browser(browser);
    return;
  }
  fl_select_browser_line(browser, line);
  if (scroll) fl_set_browser_topline(browser, line);
}

void ShowFieldText(FL_OBJECT* input, const std::string& text) {
  if (FieldText(input) != text) SetFieldText(input, text);
}
