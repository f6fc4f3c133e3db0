/*
 * Translates menu item numbers, tool buttons and edited fields into calls on the display manager,
 * the component manager and the dialogs. Items count from 1, and a number without a case does
 * nothing. The handlers share the editor's globals, chiefly the canvas tool, the path being
 * started and the current selection. Where a handler itself changes the design, it marks the
 * design modified after the change and then redraws if the canvas is affected.
 */
#include "controllers/main_menu_commands.h"

#include <string>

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
#include "designfile/design_commands.h"
#include "display/hyperedge_figure.h"
#include "display/path_start_marker.h"
#include "paths/hyperedge.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

Map* CurrentMap() { return gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr; }

// Drops the first point of a path that was being started.
void DropPendingPathStart() {
  if (gPathInProgress == nullptr) return;
  delete gPathInProgress;
  // Cleared before the redraw, so that nothing drawing the canvas can reach the deleted point
  // through the global.
  gPathInProgress = nullptr;
  RedrawCanvas();
}

// When NewDesign returns false the current tool stays as it is.
void NewDesignCommand(MainMenuHost& host) {
  if (!NewDesign()) return;
  // A new design starts with the component tool, unless the path tool is in use.
  if (gCanvasTool == kSelectTool) host.ChooseTool(kComponentTool);
}

void OpenDesignCommand(MainMenuHost& host) {
  // The select tool is chosen only if a design was really opened; a false result leaves the tool
  // alone.
  if (OpenDesign()) host.ChooseTool(kSelectTool);
}

void AboutTarvik() {
  ShowMessage(" Tarvik ", "An editor for Use Case Maps, built on the XForms toolkit.",
              "Version 1.0");
}

}  // namespace

// ==== Menus =================================================================================

void RunFileMenuItem(int item, MainMenuHost& host) {
  switch (item) {
    case 1:
      NewDesignCommand(host);
      break;
    case 2:
      OpenDesignCommand(host);
      break;
    case 3:
      SaveDesignFile(false);
      break;
    case 4:
      SaveDesignFile(true);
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
      if (gDisplayManager != nullptr) ImportMapFile(kRootMap, nullptr);
      break;
    case 9:
    case 10:
    case 11:
    case 12:
      // The format argument counts from 0 in menu order: item 9 gives 0 for EPS and item 11 gives
      // 2 for CGM. Moving these items means keeping the four together and in this order.
      CreateGraphicsFiles(item - 9);  // EPS, MIF, CGM, SVG
      break;
    case 13:
      host.EditDesignInformation();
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
      host.Quit(0);
      break;
    default:
      break;
  }
}

void RunComponentsMenuItem(int item) {
  switch (item) {
    case 1:
      if (gDisplayManager != nullptr) {
        // Selecting changes only what is highlighted, so a redraw is enough and the design is not
        // marked modified.
        gDisplayManager->SelectAll();
        RedrawCanvas();
      }
      break;
    // The named constant shares the numbering of the literal cases here, so it has to differ from
    // each of them.
    case kDecoupleResizingItem:
      // How a resize treats the children is no part of the design: nothing is modified.
      gDecoupleResizing = gDecoupleResizing != 0 ? 0 : 1;
      break;
    case 3:
      if (gComponentManager != nullptr) {
        gComponentManager->CutComponent();
        // Marked after the cut, so that an autosave copy written at this moment already lacks the
        // component.
        MarkDesignModified();
        RedrawCanvas();
      }
      break;
    case 4:
      // The clipboard is no part of the design either.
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
      // The same action as the first item of the Utilities menu, which also passes 0 for
      // components.
      ReplaceReferences(0);
      break;
    default:
      break;
  }
}

void RunPerformanceMenuItem(int item) {
  switch (item) {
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

void RunMapsMenuItem(int item) {
  // One check covers the whole menu, so even the items that only open a dialog do nothing without
  // a display manager.
  if (gDisplayManager == nullptr) return;
  switch (item) {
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
      ImportMapFile(kRootMap, nullptr);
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

// Each valid item breaks out to the shared ending, which marks the design modified and redraws. An
// unknown number returns from the default case instead, so it cannot mark an untouched design as
// changed.
void RunAlignMenuItem(int item) {
  if (gDisplayManager == nullptr) return;
  DisplayManager& editor = *gDisplayManager;
  switch (item) {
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

void RunUtilitiesMenuItem(int item) {
  // Items 1 and 2 become kinds 0 and 1; other numbers are ignored.
  if (item == 1 || item == 2) ReplaceReferences(item - 1);  // components, responsibilities
}

void RunScenariosMenuItem(int item) {
  switch (item) {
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

void RunAboutMenuItem(int item, MainMenuHost& host) {
  if (item == 1) host.ShowHelp();
  if (item == 2) AboutTarvik();
}

// ChooseOption handles the choice and reports what has to be refreshed on screen; an effect other
// than these two needs nothing here.
void RunOptionsEntry(int entry) {
  const OptionEffect effect = ChooseOption(entry);
  if (effect == OptionEffect::kRedraw) {
    RedrawCanvas();
  } else if (effect == OptionEffect::kRetitle) {
    UpdateWindowTitle();
  }
}

// ==== Tool buttons ==========================================================================

void ComponentToolChosen() {
  gCanvasTool = kComponentTool;
  if (gComponentManager != nullptr) gComponentManager->ClearHandles();
  DropPendingPathStart();
}

// Unlike the other two tool handlers, this one does not drop a pending first point, so choosing
// the path tool again keeps a path that was just started.
void PathToolChosen(int mouse_button) {
  // The middle or right button starts the path afresh; the left one keeps the selection.
  if ((mouse_button == 2 || mouse_button == 3) && gDisplayManager != nullptr) {
    gDisplayManager->ClearSelection();
    // The selected figure is held here as well as in the display manager, so both are cleared
    // before the redraw.
    gSelectedFigure = nullptr;
    gDisplayManager->SetActiveFigure(nullptr);
    RedrawCanvas();
  }
  gCanvasTool = kPathTool;
}

void SelectToolChosen() {
  gCanvasTool = kSelectTool;
  // A pending first point belongs to the path tool and would otherwise stay on the canvas; the
  // component handles are not touched here.
  DropPendingPathStart();
}

// ==== Choices and fields ====================================================================

void EditingModeChosen(int item) {
  if (item < 1 || item > 3) return;
  // The modes build on each other: item 1 clears both flags, item 2 fixes the components only, and
  // item 3 sets both flags.
  gFixComponents = item >= 2;
  gFixAllPositions = item == 3;
  // The handles are refreshed after both flags are set and before the redraw, so they are drawn
  // for the new mode.
  if (gComponentManager != nullptr) gComponentManager->RefreshHandles();
  RedrawCanvas();
}

void MapTitleEdited(const char* text) {
  // A null text counts as empty, which keeps the string comparison below valid and clears the
  // title.
  if (text == nullptr) text = "";
  Map* map = CurrentMap();
  // The field also reports keys that change nothing (Escape, a cursor key).
  if (map != nullptr && std::string(map->GetTitle() != nullptr ? map->GetTitle() : "") == text)
    return;
  if (map != nullptr) map->SetTitle(text);
  // After the title is stored: the autosave copy the hook may write holds it.
  MarkDesignModified();
}

// Writes the text to whichever object is selected. The early returns for a missing target skip the
// final MarkDesignModified; unlike the title handler, this one does not compare with the old text,
// so each report that finds a target marks the design modified.
void DescriptionEdited(const char* text) {
  // The text goes to what the field's label names; with nothing there it changes nothing.
  switch (gSelectionKind) {
    case kSelectionMap: {
      Map* map = CurrentMap();
      if (map == nullptr) return;
      map->SetDescription(text);
      break;
    }
    case kSelectionElement: {
      Hyperedge* element = gSelectedFigure != nullptr ? gSelectedFigure->GetHyperedge() : nullptr;
      if (element == nullptr) return;
      element->SetDescription(text);
      break;
    }
    case kSelectionComponent: {
      Component* component =
          gSelectedComponent != nullptr ? gSelectedComponent->ReferencedComponent() : nullptr;
      if (component == nullptr) return;
      component->SetDescription(text);
      break;
    }
    default:
      return;
  }
  MarkDesignModified();
}

void DecompositionLevelChosen(int line) {
  if (line < 1 || gDisplayManager == nullptr) return;
  gDisplayManager->GoToLevel(line - 1);
}
