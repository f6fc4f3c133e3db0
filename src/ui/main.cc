// Start-up of the editor: the toolkit, the main window, the canvas's back-end, the editor state
// with its first root map, the design named on the command line, and the event loop.
#include <csignal>
#include <cstdio>
#include <string>

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <forms.h>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/open_design_file.h"
#include "display/canvas_view.h"
#include "output/xml_output.h"
#include "paths/transformation_manager.h"
#include "ui/canvas.h"
#include "ui/event_loop.h"
#include "ui/file_commands.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/form_parts.h"
#include "ui/main_form.h"
#include "ui/main_menus.h"
#include "ui/start_up_arguments.h"
#include "ui/tool_bitmaps.h"
#include "ui/xf_editor_window.h"

namespace {

// A close request on a form without a handler of its own is ignored; without this the toolkit
// would end the program from any window.
int IgnoreClose(FL_FORM*, void*) { return FL_IGNORE; }

// Closing the main window is Quit. While a dialog or the file selector is open the main window
// is inactive and the request is ignored: quitting under an open dialog would free the design
// the dialog is working on.
int MainWindowClose(FL_FORM* form, void*) {
  if (gDialogOpen != 0 || !MainWindowActive() || !fl_form_is_activated(form)) return FL_IGNORE;
  Quit(0);
  // Quit returns only when the user cancelled: the window stays.
  return FL_IGNORE;
}

void ConfigureMainForm(MainForm* form) {
  fl_set_goodies_font(FL_BOLD_STYLE, FL_NORMAL_SIZE);
  for (FL_OBJECT* browser : {form->decomposition_level, form->navigation_mode}) {
    fl_set_browser_fontsize(browser, FL_NORMAL_SIZE);
    fl_set_browser_fontstyle(browser, FL_BOLD_STYLE);
  }
  fl_set_fselector_fontsize(FL_MEDIUM_SIZE);
  fl_set_browser_fontsize(form->responsibilities, FL_NORMAL_SIZE);
  // The condition panel starts empty: its buttons and lists are greyed until an element fills it.
  SetUsable({form->edit_group, form->list_group, form->edit_responsibility}, false);
  fl_set_atclose(IgnoreClose, nullptr);
  fl_set_form_atclose(form->form, MainWindowClose, nullptr);
  fl_set_input_return(form->map_title, FL_RETURN_CHANGED);
}

void SetToolBitmaps(MainForm* form) {
  fl_set_bitmapbutton_data(form->component_tool, kToolBitmapWidth, kToolBitmapHeight,
                           const_cast<unsigned char*>(kComponentToolBitmap));
  fl_set_bitmapbutton_data(form->path_tool, kToolBitmapWidth, kToolBitmapHeight,
                           const_cast<unsigned char*>(kPathToolBitmap));
  fl_set_bitmapbutton_data(form->select_tool, kToolBitmapWidth, kToolBitmapHeight,
                           const_cast<unsigned char*>(kSelectToolBitmap));
}

// Kept for the run: the editor state talks to the window through it.
XfEditorWindow* gEditorWindow = nullptr;
Cursor gCanvasCursor = 0;

}  // namespace

int main(int argc, char* argv[]) {
  // A write beyond the file-size limit (ulimit -f) would end the program with its unsaved edits;
  // ignored, the write fails with "File too large" and the save fails as on a full disk, the
  // previous file whole.
  std::signal(SIGXFSZ, SIG_IGN);
  // Asking how to start the program, or an option mistyped, needs no display.
  std::string unknown;
  switch (ReadStartUpRequest(argc, argv, unknown)) {
    case StartUpRequest::kHelp:
      std::fputs(kStartUpUsage, stdout);
      return 0;
    case StartUpRequest::kUnknownOption:
      std::fprintf(stderr, "tarvik: unknown option \"%s\"\n\n%s", unknown.c_str(), kStartUpUsage);
      return 2;
    case StartUpRequest::kRun:
      break;
  }
  const bool single_word = HasSingleWord(argc);
  fl_initialize(&argc, argv, "Tarvik", nullptr, 0);

  gMainForm = create_form_Main();
  InstallCanvasHandlers(gMainForm);

  fl_freeze_form(gMainForm->form);
  ConfigureMainForm(gMainForm);
  fl_unfreeze_form(gMainForm->form);
  fl_show_form(gMainForm->form, FL_PLACE_CENTERFREE, FL_FULLBORDER, "Tarvik");

  CreateCanvasPresentation(gMainForm);

  gEditorWindow = new XfEditorWindow(gMainForm);
  SetEditorWindow(gEditorWindow);
  SetupMainMenus(gMainForm);
  InstallResponseTimeView();
  SetToolBitmaps(gMainForm);
  gCanvasCursor = XCreateFontCursor(fl_get_display(), XC_crosshair);
  fl_set_input_return(gMainForm->description, FL_RETURN_CHANGED);

  // Published at once: the root map registers with the current editor state.
  auto* editor = new DisplayManager(TransformationManager::Instance());
  SetCurrentDisplayManager(editor);
  Map* root = new Map("root", kRootMap);
  editor->SetMap(root);

  gDialogOpen = 0;
  ResetXMLIndentation();

  const std::string design = DesignFileArgument(single_word, argc, argv);
  if (!design.empty()) LoadDesignFile(design);

  // The loop also returns when an object without a callback of its own fires (a menu whose
  // entries carry their callbacks, a browser that only shows); that is no reason to stop. Only
  // Quit ends the program.
  while (NextFormsObject() != nullptr) {
  }
  return 0;
}
