// The dialogs that path transformations and editing commands open. Each opener shows its
// dialog and returns at once; the dialog's buttons act on the model later. The arrow
// position names the dynamic-arrow dialog shares with the design file are in
// design/arrow_position.h, usable without the toolkit.
#ifndef TARVIK_SEAM_DIALOGS_H
#define TARVIK_SEAM_DIALOGS_H

#include <functional>

class ComponentReference;
class DynamicArrow;
class Figure;
class Goal;
class GoalTag;
class Hyperedge;
class Map;
class OrFork;
class ResponseTimeRequirement;
class ResponsibilityReference;
class Start;
class Stub;
class Timestamp;
class TimestampFigure;
class UcmSet;

// "Create Stub" (create true) or "Edit Stub". Cancel on a create dialog deletes the new stub.
void EditStub(Stub* stub, bool create);

// "Bind Plugin to Stub" for the stub and one of its plug-in maps.
void BindPluginToStub(Stub* stub, Map* plugin);

// "Choose Plugin" over the maps that are not plug-ins of the stub; the pick is installed
// itself, or as a copy (image true).
void ChooseExistingPlugin(Stub* stub, bool image);

// "Choose Plugin" over the stub's visible plug-ins: view mode enters the pick from entry,
// remove mode removes it.
constexpr int kChoosePluginView = 1;
constexpr int kChoosePluginRemove = 3;
void ChooseStubPlugin(Stub* stub, int mode, Hyperedge* entry);

// "Select Map"; with a stub "Select Root Map for Transfer", which makes the pick its plug-in.
void SelectMap(Stub* stub);

// The parent-maps dialog for the map; with a start or end point of it, only the parent stubs
// that bind that point.
void ListParentMaps(Map* map, Hyperedge* element);

// "Edit Responsibility". A new reference (kResponsibilityNew) is not on its path yet: OK
// installs it, Cancel deletes it.
constexpr int kResponsibilityOnPath = 0;
constexpr int kResponsibilityNew = 1;
void EditResponsibility(ResponsibilityReference* reference, int mode);

// "Edit Dynamic Arrow", opened from the Edit Responsibility dialog: the arrow of the
// reference's responsibility and the reference's arrow position.
void EditDynamicArrow(DynamicArrow* arrow, ResponsibilityReference* reference);

// " Start Point Workload " for the start point.
void EditArrivalCharacteristics(Start* start);

// "Specification of Or Fork %s": the fork's name and its branches' characteristics.
void EditForkSpecification(OrFork* fork);

// "Create Timestamp Point": label, placement and reference of the figure's timestamp.
void CreateTimestampPoint(TimestampFigure* figure);

// "Response Time Requirements" ending and starting at the timestamp.
void ViewTimestampRequirements(Timestamp* timestamp);

// "Response Time Requirement" for a new requirement between two timestamp points, or for an
// existing one.
void CreateResponseTimeRequirement(Figure* first, Figure* second);
void EditResponseTimeRequirement(ResponseTimeRequirement* requirement);

// "Create Goal" between two goal tags, "Edit Goal" for an existing goal.
void CreateGoal(GoalTag* first, GoalTag* second);
void EditGoal(Goal* goal);

// The map-scope dialog in its file-export mode ("Export Files"): the current map, the current map
// with its submaps, or a UCM set, written through ExportMap / ExportUcmSet
// (designfile/map_export.h).
void OpenExportMapsDialog();

// The map-scope chooser: for a graphics command ("Generate %s Graphics Files" with the format's
// display name), whose Generate hands the chosen maps to the graphics batch, or for the map
// export (as OpenExportMapsDialog).
constexpr int kOutputMapsForGraphics = 0;
constexpr int kOutputMapsForExport = 1;
void ChooseOutputMaps(int purpose, const char* format_name);

// "Import File": the maps of a chosen design file added to the design; the first becomes a map
// of `kind` (kRootMap, or kPluginMap installed in `stub`) and is named anew. Toolkit-free: the
// design file's import defines it (designfile/map_export.cc), for the program and the tests alike.
void ImportMapFile(int kind, Stub* stub);

// "Component Attributes" for the component reference (its component's name, kind and
// description, and the reference's role and flags).
void EditComponentAttributes(ComponentReference* reference);

// Main-window menu commands whose dialogs or generators are opened from here.
// File menu: "Print", the graphics batch (0 EPS, 1 MIF, 2 CGM, 3 SVG), the performance-data file
// and the DXL script. The last four need no window of their own: the graphics batch is defined
// in designfile/graphics_files.cc, the others in controllers/, for the program and the tests
// alike.
void ShowPrintDialog();
void CreateGraphicsFiles(int format);
void ExportPerformanceDataFile();
void ImportPerformanceDataFile();
void ExportDXLFile();
// "Replace References": 0 component references, 1 responsibility references.
void ReplaceReferences(int kind);
// Performance menu.
void EditDeviceCharacteristics();
void EditDataStoreCharacteristics();
// "Create LQN": toolkit-free, defined with its command (controllers/lqn_command.h).
void CreateLqnModel();
// Maps menu: the UCM set dialogs.
void NewUcmSetDialog();
void ChooseUcmSetToEdit();
void AddCurrentMapToUcmSetDialog();
// The set editor ("Create New UCM Set", "Edit UCM Set"); a new set is not listed until accepted.
void EditUcmSet(UcmSet* set, bool is_new);
// The set chooser for an output (0 graphics, 1 export, 2 report): "Choose Set" hands the chosen
// set to `chosen`; Cancel hands nothing.
constexpr int kUcmSetForGraphics = 0;
constexpr int kUcmSetForExport = 1;
constexpr int kUcmSetForReport = 2;
void ChooseUcmSetForOutput(int mode, std::function<void(UcmSet*)> chosen);
// Scenarios menu.
void ViewBooleanVariables();
void ViewScenarioDefinitions();
// A start point's "List Scenarios": the scenarios that start there.
void ListStartScenarios(Start* start);

#endif
