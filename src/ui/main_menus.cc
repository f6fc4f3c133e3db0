// The main window's menus and the callbacks of its non-canvas objects.
#include "ui/main_menus.h"

#include <string>
#include <vector>

#include "controllers/canvas_input.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/option_settings.h"
#include "design/response_time_manager.h"
#include "designfile/autosave.h"
#include "display/hyperedge_figure.h"
#include "display/path_start_marker.h"
#include "paths/hyperedge.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"
#include "ui/file_commands.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

struct MenuItems {
  const char* items;
  std::vector<const char*> shortcuts;  // per item; null for none
};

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
constexpr int kListParentMapsItem = 5;
constexpr int kViewUcmSetsItem = 7;
constexpr int kAddToUcmSetItem = 8;
constexpr int kDecoupleResizingItem = 2;

void FillMenu(FL_OBJECT* menu, const MenuItems& items) {
  fl_set_menu(menu, items.items);
  for (std::size_t i = 0; i < items.shortcuts.size(); ++i) {
    if (items.shortcuts[i] != nullptr)
      fl_set_menu_item_shortcut(menu, static_cast<int>(i) + 1, items.shortcuts[i]);
  }
}

void FillChoice(FL_OBJECT* choice, const char* items, int size, int shown) {
  fl_clear_choice(choice);
  fl_addto_choice(choice, items);
  fl_set_choice_fontsize(choice, size);
  fl_set_choice_fontstyle(choice, FL_BOLD_STYLE);
  fl_set_choice(choice, shown);
}

Map* CurrentMap() { return gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr; }

// The pop-up entries handed to the toolkit point into these, so they live for the run.
std::vector<std::string> gOptionTexts;
std::vector<FL_PUP_ENTRY> gOptionEntries;

// Every Options mark from the settings, so that a mark never disagrees with what it stands for.
void RefreshOptionMarks() {
  if (gMainForm == nullptr) return;
  for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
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

int ApplyOption(int item) {
  const OptionEffect effect = ChooseOption(item);
  RefreshOptionMarks();
  if (effect == OptionEffect::kRedraw)
    RedrawCanvas();
  else if (effect == OptionEffect::kRetitle)
    UpdateWindowTitle();
  return item;
}

// Drops the first point of a path that was being started.
void DropPendingPathStart() {
  if (gPathInProgress == nullptr) return;
  delete gPathInProgress;
  gPathInProgress = nullptr;
  RedrawCanvas();
}

void AboutTarvik() {
  ShowMessage(" Tarvik ", "An editor for Use Case Maps, built on the XForms toolkit.",
              "Version 1.0");
}

}  // namespace

// ==== Menus =================================================================================

void SetupMainMenus(MainForm* form) {
  FillMenu(form->file_menu, kFileMenu);
  FillMenu(form->components_menu, kComponentsMenu);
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

  FillChoice(form->scale,
             " 25%% | 35%% | 50%% | 75%% | 100%% | 125%% | 150%% | 200%% | 300%%%l | Fit Virtual "
             "Area | Fit Map ",
             FL_MEDIUM_SIZE, 5);
  FillChoice(form->editing_mode, " Full Editing | Fix Components | Fix All Positions ",
             FL_NORMAL_SIZE, 1);

  fl_set_button(form->component_tool, 0);
  fl_set_button(form->path_tool, 0);
  fl_set_button(form->select_tool, 1);
  OnMainSelectTool(form->select_tool, 0);
}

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
  gOptionEntries.push_back(FL_PUP_ENTRY{});  // the end of the menu
  fl_set_menu_entries(form->options_menu, gOptionEntries.data());
}

int OnOptionsToggle(int item) { return ApplyOption(item); }

int OnOptionsSplineDetail(int item) { return ApplyOption(item); }

int OnOptionsAutosaveInterval(int item) { return ApplyOption(item); }

void FileMenu(FL_OBJECT* menu, long) {
  switch (fl_get_menu(menu)) {
    case 1:
      FileNew();
      break;
    case 2:
      FileOpen();
      break;
    case 3:
      FileSave();
      break;
    case 4:
      FileSaveAs();
      break;
    case 5:
      RevertFromAutosave();
      break;
    case 6:
      ShowPrintDialog();
      break;
    case 7:
      OpenExportMapsDialog();
      break;
    case 8:
      if (gDisplayManager != nullptr) gDisplayManager->ImportMapFile(kRootMap, nullptr);
      break;
    case 9:
      CreateGraphicsFiles(0);
      break;
    case 10:
      CreateGraphicsFiles(1);
      break;
    case 11:
      CreateGraphicsFiles(2);
      break;
    case 12:
      CreateGraphicsFiles(3);
      break;
    case 13:
      EditDesignInformation();
      break;
    case 14:
      ExportPerformanceDataFile();
      break;
    case 15:
      ImportPerformanceDataFile();
      break;
    case 16:
      ExportDXLFile();
      break;
    case 17:
      Quit(0);
      break;
    default:
      break;
  }
}

void ComponentsMenu(FL_OBJECT* menu, long) {
  switch (fl_get_menu(menu)) {
    case 1:
      if (gDisplayManager != nullptr) {
        gDisplayManager->SelectAll();
        RedrawCanvas();
      }
      break;
    case kDecoupleResizingItem:
      gDecoupleResizing = gDecoupleResizing != 0 ? 0 : 1;
      fl_set_menu_item_mode(menu, kDecoupleResizingItem,
                            FL_PUP_BOX | (gDecoupleResizing != 0 ? FL_PUP_CHECK : 0));
      break;
    case 3:
      if (gComponentManager != nullptr) {
        gComponentManager->CutComponent();
        MarkDesignModified();
        RedrawCanvas();
      }
      break;
    case 4:
      if (gComponentManager != nullptr) gComponentManager->CopyComponent();
      break;
    case 5:
      if (gComponentManager != nullptr) {
        gComponentManager->PasteComponent();
        MarkDesignModified();
        RedrawCanvas();
      }
      break;
    case 6:
      ReplaceReferences(0);
      break;
    default:
      break;
  }
}

void PerformanceMenu(FL_OBJECT* menu, long) {
  switch (fl_get_menu(menu)) {
    case 1:
      ResponseTimeManager::Instance()->ViewRequirements();
      break;
    case 2:
      EditDeviceCharacteristics();
      break;
    case 3:
      EditDataStoreCharacteristics();
      break;
    case 4:
      if (gDisplayManager != nullptr) gDisplayManager->VerifyAnnotationCompleteness();
      break;
    case 5:
      if (gDisplayManager != nullptr) gDisplayManager->DeactivateAnnotationHighlighting();
      break;
    case 6:
      CreateLqnModel();
      break;
    default:
      break;
  }
}

void MapsMenu(FL_OBJECT* menu, long) {
  if (gDisplayManager == nullptr) return;
  switch (fl_get_menu(menu)) {
    case 1:
      SelectMap(nullptr);
      break;
    case 2:
      gDisplayManager->CreateNewRootMap();
      break;
    case 3:
      OpenExportMapsDialog();
      break;
    case 4:
      gDisplayManager->ImportMapFile(kRootMap, nullptr);
      break;
    case 5:
      gDisplayManager->ListParentMaps();
      break;
    case 6:
      NewUcmSetDialog();
      break;
    case 7:
      ChooseUcmSetToEdit();
      break;
    case 8:
      AddCurrentMapToUcmSetDialog();
      break;
    case 9:
      gDisplayManager->SetUcmSet(nullptr, true);
      break;
    default:
      break;
  }
}

void AlignMenu(FL_OBJECT* menu, long) {
  if (gDisplayManager == nullptr) return;
  DisplayManager& editor = *gDisplayManager;
  switch (fl_get_menu(menu)) {
    case 1:
      editor.AlignTop();
      break;
    case 2:
      editor.AlignBottom();
      break;
    case 3:
      editor.CenterVertically();
      break;
    case 4:
      editor.AlignLeft();
      break;
    case 5:
      editor.AlignRight();
      break;
    case 6:
      editor.CenterHorizontally();
      break;
    case 7:
      editor.DistributeHorizontally();
      break;
    case 8:
      editor.DistributeVertically();
      break;
    default:
      return;
  }
  MarkDesignModified();
  RedrawCanvas();
}

void UtilitiesMenu(FL_OBJECT* menu, long) {
  switch (fl_get_menu(menu)) {
    case 1:
      ReplaceReferences(0);
      break;
    case 2:
      ReplaceReferences(1);
      break;
    default:
      break;
  }
}

void ScenariosMenu(FL_OBJECT* menu, long) {
  switch (fl_get_menu(menu)) {
    case 1:
      ViewBooleanVariables();
      break;
    case 2:
      ViewScenarioDefinitions();
      break;
    case 3:
      if (gDisplayManager != nullptr) gDisplayManager->SetUcmSet(nullptr, true);
      break;
    default:
      break;
  }
}

void HelpMenu(FL_OBJECT* menu, long) {
  switch (fl_get_menu(menu)) {
    case 1:
      ShowHelp();
      break;
    case 2:
      AboutTarvik();
      break;
    default:
      break;
  }
}

// ==== Object callbacks ======================================================================

void OnMainMapTitle(FL_OBJECT* object, long) {
  Map* map = CurrentMap();
  const std::string text = FieldText(object);
  // The field also reports keys that change nothing (Escape, a cursor key).
  if (map != nullptr && std::string(map->GetTitle() != nullptr ? map->GetTitle() : "") == text)
    return;
  // Marked before the title is stored, so that the first keystroke already counts as a change.
  MarkDesignModified();
  if (map != nullptr) map->SetTitle(text.c_str());
}

void OnMainDescription(FL_OBJECT* object, long) {
  const std::string typed = FieldText(object);
  const char* text = typed.c_str();
  switch (gSelectionKind) {
    case kSelectionMap:
      if (Map* map = CurrentMap()) map->SetDescription(text);
      break;
    case kSelectionElement:
      if (gSelectedFigure != nullptr && gSelectedFigure->GetHyperedge() != nullptr)
        gSelectedFigure->GetHyperedge()->SetDescription(text);
      break;
    case kSelectionComponent:
      if (gSelectedComponent != nullptr && gSelectedComponent->ReferencedComponent() != nullptr)
        gSelectedComponent->ReferencedComponent()->SetDescription(text);
      break;
    default:
      return;
  }
  MarkDesignModified();
}

void OnMainComponentTool(FL_OBJECT*, long) {
  gCanvasTool = kComponentTool;
  if (gComponentManager != nullptr) gComponentManager->ClearHandles();
  DropPendingPathStart();
}

void OnMainPathTool(FL_OBJECT*, long) {
  // The middle or right button starts the path afresh; the left one keeps the selection.
  const int button = fl_mouse_button();
  if ((button == FL_MIDDLE_MOUSE || button == FL_RIGHT_MOUSE) && gDisplayManager != nullptr) {
    gDisplayManager->ClearSelection();
    gSelectedFigure = nullptr;
    gDisplayManager->SetActiveFigure(nullptr);
    RedrawCanvas();
  }
  gCanvasTool = kPathTool;
}

void OnMainSelectTool(FL_OBJECT*, long) {
  gCanvasTool = kSelectTool;
  DropPendingPathStart();
}

void OnMainDecompositionLevel(FL_OBJECT* object, long) {
  const int line = fl_get_browser(object);
  if (line < 1 || gDisplayManager == nullptr) return;
  gDisplayManager->GoToLevel(line - 1);
}

void OnMainEditingMode(FL_OBJECT* object, long) {
  switch (fl_get_choice(object)) {
    case 1:
      gFixComponents = false;
      gFixAllPositions = false;
      break;
    case 2:
      gFixComponents = true;
      gFixAllPositions = false;
      break;
    case 3:
      gFixComponents = true;
      gFixAllPositions = true;
      break;
    default:
      return;
  }
  if (gComponentManager != nullptr) gComponentManager->RefreshHandles();
  RedrawCanvas();
}
