// The main window's menus and the callbacks of its non-canvas objects.
#include "ui/main_menus.h"

#include <string>
#include <vector>

#include "controllers/canvas_input.h"
#include "controllers/main_menu_commands.h"
#include "design/editor_globals.h"
#include "design/option_settings.h"
#include "ui/file_commands.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

// Fills the main window's menus and choices and turns the toolkit's callbacks into calls on the
// controllers. An entry is known only by its position, counted from 1: the same number addresses
// its shortcut and mode and is what the Run functions receive, so inserting or moving an entry
// renumbers those after it. The Options menu is built differently, from the OptionEntries table,
// and its marks are recomputed from the settings after each choice. Commands that need the window
// itself come back through gMenuHost.
struct MenuItems {
  const char* items;
  std::vector<const char*> shortcuts;  // per item; null for none
};

// Texts and shortcuts are matched by position: 17 entries and 17 shortcuts. The two nulls are
// entries 14 and 15, Export and Import Performance Data, which have no key.
const MenuItems kFileMenu{
    " New | Open | Save | Save As | Revert From Autosave | Print | Export Maps | Import Root Map "
    "| Create EPS Graphics | Create MIF Graphics | Create CGM Graphics | Create SVG Graphics "
    "| Specify Design Information | Export Performance Data | Import Performance Data "
    "| Export DXL | Quit ",
    {"#N#n", "#O#o", "#S#s", "#A#a", "#R#r", "#P#p", "#E#e", "#I#i", "#G#g", "#M#m", "#C#c", "#V#v",
     "#D#d", nullptr, nullptr, "#X#x", "#Q#q"}};

const MenuItems kComponentsMenu{
    " Select All Map Elements | Decouple Resizing  | Cut | Copy | Paste | Replace References ",
    {"#S#s", "#D#d", "#U#u", "#C#c", "#P#p", "#R#r"}};

const MenuItems kPerformanceMenu{
    " View Response Time Requirements | Edit Device Characteristics "
    "| Edit Data Store Characteristics | Verify Annotation Completeness "
    "| Deactivate Annotation Highlighting | Create LQN ",
    {"#R#r", "#D#d", "#S#s", "#V#v", "#A#a", "#L#l"}};

const MenuItems kMapsMenu{
    " Select Map | Create New Root Map | Export Maps | Import Root Map | List Parent Maps "
    "| Create New UCM Set | View UCM Sets | Add/Remove Current Map wrt UCM Sets "
    "| Restore Full Design Navigation ",
    {"#S#s", "#C#c", "#E#e", "#I#i", "#L#l", "#N#n", "#U#u", "#A#a", "#R#r"}};

const MenuItems kAlignMenu{
    " Align Top | Align Bottom | Center Vertically | Align Left | Align Right "
    "| Center Horizontally | Distribute Horizontally | Distribute Vertically ",
    {"#T#t", "#B#B", "#C#c", "#L#l", "#R#r", "#E#e", "#H#h", "#V#v"}};

const MenuItems kUtilitiesMenu{" Replace Component References | Replace Responsibility References ",
                               {"#C#c", "#R#r"}};

const MenuItems kScenariosMenu{
    " View Boolean Variables | View Scenario Definitions | Remove Scenario Highlighting ",
    {"#B#b", "#S#s", "#R#r"}};

const MenuItems kAboutMenu{" Quick Help | About Tarvik ", {"#H#h", "#A#a"}};

// Menu items greyed until the model says they apply.
constexpr int kViewRequirementsItem = 1;
// These numbers are positions in kMapsMenu and must be changed along with its text.
constexpr int kListParentMapsItem = 5;
constexpr int kViewUcmSetsItem = 7;
constexpr int kAddToUcmSetItem = 8;

// The vector counts from 0 and the toolkit from 1, hence i + 1: shortcuts[0] belongs to item 1.
// The items must be set first, as a shortcut is attached to an existing item.
void FillMenu(FL_OBJECT* menu, const MenuItems& items) {
  fl_set_menu(menu, items.items);
  for (std::size_t i = 0; i < items.shortcuts.size(); ++i) {
    if (items.shortcuts[i] != nullptr)
      fl_set_menu_item_shortcut(menu, static_cast<int>(i) + 1, items.shortcuts[i]);
  }
}

// Clears first, because fl_addto_choice appends and a second fill would otherwise double the list.
// The item shown is counted from 1.
void FillChoice(FL_OBJECT* choice, const char* items, int shown) {
  fl_clear_choice(choice);
  fl_addto_choice(choice, items);
  fl_set_choice(choice, shown);
}

// The pop-up entries handed to the toolkit point into these, so they live for the run.
std::vector<std::string> gOptionTexts;
std::vector<FL_PUP_ENTRY> gOptionEntries;

// Every Options mark from the settings, so that a mark never disagrees with what it stands for.
void RefreshOptionMarks() {
  if (gMainForm == nullptr) return;
  for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
    // Every table entry counts, submenu heads and ends too: the entry at index 3 is item 4.
    const int value = static_cast<int>(i) + 1;
    const OptionEntryKind kind = OptionEntries()[i].kind;
    unsigned mode = 0;
    if (kind == OptionEntryKind::kToggle)
      mode = FL_PUP_BOX;
    else if (kind == OptionEntryKind::kSplineDetail || kind == OptionEntryKind::kAutosave)
      mode = FL_PUP_RADIO;
    else
      continue;
    if (OptionMarked(value)) mode |= FL_PUP_CHECK;
    fl_set_menu_item_mode(gMainForm->options_menu, value, mode);
  }
}

// Refreshes all the marks, not just this item's, because choosing one radio entry also has to
// unmark another. The return value is what the toolkit reports as the chosen item.
int ApplyOption(int item) {
  RunOptionsEntry(item);
  RefreshOptionMarks();
  return item;
}

// The Options menu is a pop-up of its own (its entries carry callbacks and submenus), which the
// toolkit shows where the pointer happens to be: opened with Alt+O it could appear anywhere on
// the screen, far from the window. It opens below its title, as the other menus do.
int PlaceOptionsBelowTitle(FL_OBJECT* menu, int event, FL_Coord, FL_Coord, int, void*) {
  // Only the keyboard case needs a position. The object's coordinates are relative to the form, so
  // the form's own are added: with the title at 167, 17 and 21 high, and the form at 100, 50, the
  // menu opens at 268, 89. Returning 0 lets the toolkit go on handling the event.
  if (event == FL_SHORTCUT)
    fl_setpup_position(menu->form->x + menu->x + 1, menu->form->y + menu->y + menu->h + 1);
  return 0;
}

// The window's side of the menu commands.
class XfMainMenuHost : public MainMenuHost {
 public:
  void ChooseTool(int tool) override {
    // The index tool - 1 below relies on the tool numbers starting at 1 and running in the order
    // component, path, select.
    if (gMainForm == nullptr || tool < kComponentTool || tool > kSelectTool) return;
    FL_OBJECT* tools[] = {gMainForm->component_tool, gMainForm->path_tool, gMainForm->select_tool};
    FL_OBJECT* chosen = tools[tool - 1];
    if (chosen == nullptr) return;
    for (FL_OBJECT* button : tools) {
      if (button != nullptr) fl_set_button(button, button == chosen ? 1 : 0);
    }
    // Setting a button does not run its callback, so it is called here; the choice then takes the
    // same path as a click on the tool.
    fl_call_object_callback(chosen);
  }
  // The leading :: reaches the global function. Without it the member would call itself without
  // end; the same holds for Quit and ShowHelp below.
  void EditDesignInformation() override { ::EditDesignInformation(); }
  void Quit(int status) override { ::Quit(status); }
  void ShowHelp() override { ::ShowHelp(); }
};

// Holds no state and looks up gMainForm at each call, so it can exist before the window does.
XfMainMenuHost gMenuHost;

}  // namespace

// ==== Menus =================================================================================

void SetupMainMenus(MainForm* form) {
  FillMenu(form->file_menu, kFileMenu);
  FillMenu(form->components_menu, kComponentsMenu);
  // Modes are set after the menu is filled, as they apply to existing items.
  fl_set_menu_item_mode(form->components_menu, kDecoupleResizingItem, FL_PUP_BOX);
  FillMenu(form->performance_menu, kPerformanceMenu);
  fl_set_menu_item_mode(form->performance_menu, kViewRequirementsItem, FL_PUP_GREY);
  FillMenu(form->maps_menu, kMapsMenu);
  for (int item : {kListParentMapsItem, kViewUcmSetsItem, kAddToUcmSetItem})
    fl_set_menu_item_mode(form->maps_menu, item, FL_PUP_GREY);
  FillMenu(form->align_menu, kAlignMenu);
  FillMenu(form->utilities_menu, kUtilitiesMenu);
  FillMenu(form->scenarios_menu, kScenariosMenu);
  FillMenu(form->about_menu, kAboutMenu);
  SetupOptionsMenu(form);

  // In these texts %% stands for one percent sign and %l draws a line under the item, so "300%%%l"
  // shows as 300% with a separator below. The item shown at first is the fifth, 100%.
  FillChoice(form->scale,
             " 25%% | 35%% | 50%% | 75%% | 100%% | 125%% | 150%% | 200%% | 300%%%l | Fit Virtual "
             "Area | Fit Map ",
             5);
  // The items were added when the form was built; only the selection, Full Editing, is set here.
  fl_set_choice(form->editing_mode, 1);

  fl_set_button(form->component_tool, 0);
  fl_set_button(form->path_tool, 0);
  fl_set_button(form->select_tool, 1);
  // Called directly because fl_set_button only changes the look; this tells the controller that
  // the select tool is active.
  OnMainSelectTool(form->select_tool, 0);
}

// Works in two passes: all texts are stored first, and only then are pointers to them taken.
// Adding a string after that could move the others and leave the entries pointing at freed memory.
void SetupOptionsMenu(MainForm* form) {
  gOptionTexts.clear();
  gOptionEntries.clear();
  gOptionTexts.reserve(OptionEntryCount());
  for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
    const OptionEntry& entry = OptionEntries()[i];
    std::string text;
    if (entry.text != nullptr)
      text = (entry.kind == OptionEntryKind::kSubmenu ? "/" : "") + std::string(entry.text);
    gOptionTexts.push_back(text);
  }
  for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
    const OptionEntry& entry = OptionEntries()[i];
    FL_PUP_ENTRY pup{};
    pup.text = entry.kind == OptionEntryKind::kSubmenuEnd ? nullptr : gOptionTexts[i].c_str();
    pup.shortcut = entry.shortcut;
    switch (entry.kind) {
      case OptionEntryKind::kToggle:
        pup.callback = OnOptionsToggle;
        pup.mode = FL_PUP_BOX | (entry.marked ? FL_PUP_CHECK : 0);
        break;
      case OptionEntryKind::kSplineDetail:
        pup.callback = OnOptionsSplineDetail;
        pup.mode = FL_PUP_RADIO | (entry.marked ? FL_PUP_CHECK : 0);
        break;
      case OptionEntryKind::kAutosave:
        pup.callback = OnOptionsAutosaveInterval;
        pup.mode = FL_PUP_RADIO | (entry.marked ? FL_PUP_CHECK : 0);
        break;
      default:
        break;
    }
    gOptionEntries.push_back(pup);
  }
  // A null text closes the innermost open submenu, or the whole menu when none is open, so each
  // kSubmenu in the table needs its kSubmenuEnd before this entry.
  gOptionEntries.push_back(FL_PUP_ENTRY{});  // the end of the menu
  fl_set_menu_entries(form->options_menu, gOptionEntries.data());
  fl_set_object_prehandler(form->options_menu, PlaceOptionsBelowTitle);
}

int OnOptionsToggle(int item) { return ApplyOption(item); }

int OnOptionsSplineDetail(int item) { return ApplyOption(item); }

int OnOptionsAutosaveInterval(int item) { return ApplyOption(item); }

void FileMenu(FL_OBJECT* menu, long) { RunFileMenuItem(fl_get_menu(menu), gMenuHost); }

void ComponentsMenu(FL_OBJECT* menu, long) {
  RunComponentsMenuItem(fl_get_menu(menu));
  // Done after the command, which may have changed gDecoupleResizing, and whichever item ran, so
  // the check mark follows the setting.
  fl_set_menu_item_mode(menu, kDecoupleResizingItem,
                        FL_PUP_BOX | (gDecoupleResizing != 0 ? FL_PUP_CHECK : 0));
}

void PerformanceMenu(FL_OBJECT* menu, long) { RunPerformanceMenuItem(fl_get_menu(menu)); }

void MapsMenu(FL_OBJECT* menu, long) { RunMapsMenuItem(fl_get_menu(menu)); }

void AlignMenu(FL_OBJECT* menu, long) { RunAlignMenuItem(fl_get_menu(menu)); }

void UtilitiesMenu(FL_OBJECT* menu, long) { RunUtilitiesMenuItem(fl_get_menu(menu)); }

void ScenariosMenu(FL_OBJECT* menu, long) { RunScenariosMenuItem(fl_get_menu(menu)); }

void HelpMenu(FL_OBJECT* menu, long) { RunAboutMenuItem(fl_get_menu(menu), gMenuHost); }

// ==== Object callbacks ======================================================================

void OnMainMapTitle(FL_OBJECT* object, long) { MapTitleEdited(FieldText(object).c_str()); }

// Start-up sets this field to FL_RETURN_CHANGED, so the call comes as the text changes and not
// only when the field is left.
void OnMainDescription(FL_OBJECT* object, long) { DescriptionEdited(FieldText(object).c_str()); }

void OnMainComponentTool(FL_OBJECT*, long) { ComponentToolChosen(); }

void OnMainPathTool(FL_OBJECT*, long) {
  const int button = fl_mouse_button();
  // Middle button gives 2, right gives 3, and anything else counts as the left button, 1.
  PathToolChosen(button == FL_MIDDLE_MOUSE ? 2 : button == FL_RIGHT_MOUSE ? 3 : 1);
}

void OnMainSelectTool(FL_OBJECT*, long) { SelectToolChosen(); }

void OnMainDecompositionLevel(FL_OBJECT* object, long) {
  // The line number counts from 1 and is passed on as the toolkit gives it.
  DecompositionLevelChosen(fl_get_browser(object));
}

// Passes 1 for Full Editing, 2 for Fix Components or 3 for Fix All Positions, following the item
// order set in create_form_Main.
void OnMainEditingMode(FL_OBJECT* object, long) { EditingModeChosen(fl_get_choice(object)); }
