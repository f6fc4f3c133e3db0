/*
 * Keeps the design's scenarios and writes them to the design file and the report. The global list
 * owns the groups, a group its definitions, and a definition its variable pairs, so deleting one
 * deletes what is below it. Start points are not owned: a definition and its start points refer to
 * each other, and both sides must change together. Generating and highlighting are passed on to
 * MscEngine and ScenarioXmlGenerator. Hooks set at program start reach the scenarios when
 * variables or start points go.
 */
#include "scenarios/scenario_definition.h"

#include "collections/text_encoding.h"

#include <cstring>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/scenario_highlight.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/start.h"
#include "scenarios/msc_engine.h"
#include "scenarios/scenario_xml.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/prompts.h"

namespace {

// A description of blanks only is no description.
std::string DescriptionText(const char* text) { return HasText(text) ? text : ""; }

// The pointer belongs to the string, so it holds only until the description is changed or its
// owner is deleted.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The pairs of one list: "variable-init" or "postcondition" elements.
void SavePairs(FILE* file, Cltn<VariableValue*>* pairs, const char* element) {
  for (pairs->Reset(); !pairs->IsDone(); pairs->Advance()) {
    VariableValue* pair = pairs->CurrentItem();
    // Without a variable there is no id to refer to, so the pair is left out of the file.
    if (pair->Variable() == nullptr) continue;
    // Variable 7 with the value 1 is written as variable-id bv7 and value T; a value other than 1
    // becomes F.
    PrintXML(file, std::string(element) + " variable-id=\"bv" +
                       std::to_string(pair->Variable()->Id()) + "\" value=\"" +
                       (pair->Value() == 1 ? "T" : "F") + "\" /");
  }
}

// "<element name="..." description="..." >" at the current indentation, then one level deeper.
void OpenNamedBlock(FILE* file, const char* element, const char* name,
                    const std::string& description) {
  std::string tag = std::string("<") + element + " name=\"" + EscapeXML(name) + "\" ";
  if (!description.empty()) tag += "description=\"" + EscapeXML(description) + "\" ";
  PrintXMLText(file, tag + ">\n");
  // Each caller balances this with PrintEndXMLBlock for the same element, after writing what
  // belongs inside.
  IndentXML();
}

// The report puts these texts between parentheses, PostScript's string marks, where an unbalanced
// parenthesis in a name would otherwise break the string.
std::string Escaped(const char* text) { return EscapePostScript(text, kPostScriptString); }

// "<kind> - " in roman, then the name in bold, as the report names an item.
void PrintNamed(FILE* file, const char* kind, const char* name) {
  std::fprintf(file, "%d rom (%s - ) S %d bol (%s ) P\n", gReportTextSize, kind, gReportTextSize,
               Escaped(name).c_str());
}

// A titled block of the report: the title, then what `body` writes indented under it.
template <class Body>
void PrintBlock(FILE* file, const char* title, Body body) {
  // The title's own ID is closed by the OD on its line. The second ID stays open while the body
  // writes and is closed by the last OD, so a body must leave its own ID and OD pairs balanced.
  std::fprintf(file, "%d rom\n1 IN ID (%s ) P OD\n2 IN ID\n", gReportTextSize, title);
  body();
  std::fputs("OD\n", file);
}

void PrintDescription(FILE* file, const char* title, const std::string& description) {
  // No block is opened for an empty description, so the report shows no title with nothing under
  // it.
  if (description.empty()) return;
  PrintBlock(file, title, [&] { PrintParagraph(file, description, 0); });
}

void PrintPairs(FILE* file, const char* title, Cltn<VariableValue*>* pairs) {
  if (pairs->IsEmpty()) return;
  PrintBlock(file, title, [&] {
    for (int i = 1; i <= pairs->Size(); ++i) {
      VariableValue* pair = pairs->Get(i);
      // A pair without a variable still gets its line here, with an empty name, while SavePairs
      // leaves it out.
      const char* name = pair->Variable() != nullptr ? pair->Variable()->Name() : "";
      std::fprintf(file, "(%s = %s ) P\n", Escaped(name).c_str(), pair->Value() == 1 ? "T" : "F");
    }
  });
}

void DeletePairs(Cltn<VariableValue*>* pairs) {
  while (!pairs->IsEmpty()) delete pairs->DetachLast();
}

void CopyPairs(Cltn<VariableValue*>* from, Cltn<VariableValue*>* to) {
  // This walks the source with the list's own cursor while adding to the other list, so the two
  // must be different lists; CopyFrom ensures that by turning away a copy from itself.
  for (from->Reset(); !from->IsDone(); from->Advance()) {
    VariableValue* pair = from->CurrentItem();
    to->Add(VariableValue::Acquire(pair->Variable(), pair->Value()));
  }
}

// The design's groups; what is left of them at exit goes with the list.
struct GroupList {
  ~GroupList() {
    while (!groups.IsEmpty()) delete groups.DetachLast();
  }
  Cltn<ScenarioGroup*> groups;
};
GroupList gGroupList;
// Bound to the list inside gGroupList, so the code below works on the same list that the
// destructor empties.
Cltn<ScenarioGroup*>& gScenarioGroups = gGroupList.groups;

}  // namespace

// ---- VariableValue

// ---- ScenarioDefinition

ScenarioDefinition::ScenarioDefinition(const char* name, const char* description)
    : description_(DescriptionText(description)) {
  SetName(name);
}

// The pairs are deleted with the definition. The start points live on, so each is detached and
// told to forget this definition; otherwise it would keep a pointer to a deleted object.
ScenarioDefinition::~ScenarioDefinition() {
  // The window may still name it as the traced scenario.
  if (gDisplayManager != nullptr) gDisplayManager->ForgetScenario(this);
  DeletePairs(&initialisations_);
  DeletePairs(&postconditions_);
  while (!start_points_.IsEmpty()) start_points_.DetachLast()->RemoveScenarioDefinition(this);
}

void ScenarioDefinition::SetName(const char* name) { CopyBounded<kMaxNameLength>(name_, name); }

const char* ScenarioDefinition::Description() const { return OrNull(description_); }

void ScenarioDefinition::SetDescription(const char* text) { description_ = DescriptionText(text); }

void ScenarioDefinition::AddStartPoint(Start* start) {
  // A start point already listed is ignored, so it stands at most once in the definition and is
  // linked back only once.
  if (start == nullptr || start_points_.Includes(start)) return;
  start_points_.Add(start);
  start->AddScenarioDefinition(this);
}

// Breaks the link on both sides, where DropStartPoint clears only the definition's.
void ScenarioDefinition::RemoveStartPoint(Start* start) {
  if (start == nullptr) return;
  start_points_.Remove(start);
  start->RemoveScenarioDefinition(this);
}

// Called through the hook that Start holds, when the start point itself takes the definition off.
// It does not call back into the start point, which RemoveStartPoint would do.
void ScenarioDefinition::DropStartPoint(Start* start) { start_points_.Remove(start); }

void ScenarioDefinition::MoveStartPoint(int from, int to) {
  const int size = start_points_.Size();
  // Positions count from 1 to the size; a position outside that range or a move onto itself
  // changes nothing.
  if (from < 1 || from > size || to < 1 || to > size || from == to) return;
  Start* start = start_points_.DetachAt(from - 1);
  // The index is counted in the list after the detach, from 0. Moving 1 to 3 in A, B, C leaves B,
  // C and inserts A after index 1, giving B, C, A. A move to position 1 passes -1, before the
  // first item.
  start_points_.InsertAfterIndex(to - 2, start);
}

void ScenarioDefinition::AddVariableInit(int variable_id, int value) {
  // A value other than 0 is made true, so 5 counts as 1; the writers test for exactly 1 and would
  // print F for an unchanged 5.
  initialisations_.Add(new VariableValue(BooleanVariable::GetVariable(variable_id), value != 0));
}

void ScenarioDefinition::AddPostcondition(int variable_id, int value) {
  postconditions_.Add(new VariableValue(BooleanVariable::GetVariable(variable_id), value != 0));
}

// Adds to what this definition already holds. Start points already present are skipped by
// AddStartPoint, while the pairs are appended without a check for the same variable. Name,
// description and group stay as they are.
void ScenarioDefinition::CopyFrom(ScenarioDefinition* other) {
  if (other == nullptr || other == this) return;
  Cltn<Start*>* starts = other->StartPoints();
  for (int i = 1; i <= starts->Size(); ++i) AddStartPoint(starts->Get(i));
  CopyPairs(other->VariableInits(), &initialisations_);
  CopyPairs(other->Postconditions(), &postconditions_);
}

// Null stands for the whole design and accepts every definition. Otherwise all start points must
// lie in the given maps: one outside is enough for false, and a definition without start points
// passes.
bool ScenarioDefinition::StartsInMaps(Cltn<Map*>* maps) {
  if (maps == nullptr) return true;
  // The walk uses the list's own cursor, so this must not be called in the middle of another
  // cursor walk over the same start points. SaveXML calls it before starting its own.
  for (start_points_.Reset(); !start_points_.IsDone(); start_points_.Advance()) {
    if (!maps->Includes(start_points_.CurrentItem()->GetMap())) return false;
  }
  return true;
}

int ScenarioDefinition::IndexInGroup() const {
  if (group_ == nullptr) return -1;
  const int index = group_->Scenarios()->IndexOf(const_cast<ScenarioDefinition*>(this));
  // Positions are given from 1, as MoveStartPoint counts: the first scenario has index 0 and
  // yields 1. Both no group and not being found in the group yield -1.
  return index < 0 ? -1 : index + 1;
}

void ScenarioDefinition::SaveXML(FILE* file, Cltn<Map*>* maps) {
  // A definition is exported whole or not at all, so the file does not refer to a start point on a
  // map left out of the export.
  if (!StartsInMaps(maps)) return;
  OpenNamedBlock(file, "scenario-definition", name_, description_);
  for (start_points_.Reset(); !start_points_.IsDone(); start_points_.Advance()) {
    Start* start = start_points_.CurrentItem();
    // A start point without a map is written with map id m0. Start point 12 on map 3 becomes
    // map-id m3 and start-id h12.
    const int map_id = start->GetMap() != nullptr ? start->GetMap()->Id() : 0;
    PrintXML(file, "scenario-start map-id=\"m" + std::to_string(map_id) + "\" start-id=\"h" +
                       std::to_string(start->Number()) + "\" /");
  }
  SavePairs(file, &initialisations_, "variable-init");
  SavePairs(file, &postconditions_, "postcondition");
  PrintEndXMLBlock(file, "scenario-definition");
}

void ScenarioDefinition::GeneratePostScript(FILE* file) {
  PrintNamed(file, "Scenario", name_);
  PrintDescription(file, "Scenario Description", description_);
  // As with the pairs and the description, an empty list leaves out the whole block, title
  // included.
  if (!start_points_.IsEmpty()) {
    PrintBlock(file, "Scenario Starting Points", [&] {
      for (int i = 1; i <= start_points_.Size(); ++i) {
        Start* start = start_points_.Get(i);
        PrintNamed(file, "Start Point", start->HyperedgeName());
        PrintNamed(file, "Map", start->GetMap() != nullptr ? start->GetMap()->GetName() : "");
      }
    });
  }
  PrintPairs(file, "Variable Initializations", &initialisations_);
  PrintPairs(file, "Scenario Postconditions", &postconditions_);
}

// ---- ScenarioGroup

ScenarioGroup::ScenarioGroup(const char* name, const char* description)
    : description_(DescriptionText(description)) {
  SetName(name);
}

ScenarioGroup::~ScenarioGroup() {
  while (!scenarios_.IsEmpty()) delete scenarios_.DetachLast();
}

void ScenarioGroup::SetName(const char* name) { CopyBounded<kMaxNameLength>(name_, name); }

const char* ScenarioGroup::Description() const { return OrNull(description_); }

void ScenarioGroup::SetDescription(const char* text) { description_ = DescriptionText(text); }

// The group owns the new definition, and the returned pointer is for use only. A name already in
// the group is not refused here; HasScenario answers that question.
ScenarioDefinition* ScenarioGroup::AddScenario(const char* name, const char* description) {
  auto* definition = new ScenarioDefinition(name, description);
  definition->SetGroup(this);
  scenarios_.Add(definition);
  return definition;
}

// Deletes the definition, so pointers to it end here. One that is not in this group is neither
// removed nor deleted.
void ScenarioGroup::RemoveScenario(ScenarioDefinition* definition) {
  if (definition == nullptr || scenarios_.IndexOf(definition) < 0) return;
  scenarios_.Remove(definition);
  delete definition;
}

void ScenarioGroup::MoveScenarioTo(ScenarioDefinition* definition, ScenarioGroup* target) {
  if (definition == nullptr || target == nullptr || target == this ||
      scenarios_.IndexOf(definition) < 0)
    return;
  // Ownership passes to the target without a delete, and the definition goes to the end of its
  // list. SetGroup must follow, since IndexInGroup looks for the definition in the group it names.
  scenarios_.Remove(definition);
  target->scenarios_.Add(definition);
  definition->SetGroup(target);
}

bool ScenarioGroup::HasScenario(const char* name) {
  if (name == nullptr) return false;
  for (scenarios_.Reset(); !scenarios_.IsDone(); scenarios_.Advance()) {
    // Names are compared exactly, with upper and lower case told apart.
    if (std::strcmp(scenarios_.CurrentItem()->GetName(), name) == 0) return true;
  }
  return false;
}

// One scenario that fits the maps is enough. With null maps this is true for a group that has a
// scenario and false for an empty one, which is why SaveXML tests for null first.
bool ScenarioGroup::ContainsStartsInMaps(Cltn<Map*>* maps) {
  for (scenarios_.Reset(); !scenarios_.IsDone(); scenarios_.Advance()) {
    if (scenarios_.CurrentItem()->StartsInMaps(maps)) return true;
  }
  return false;
}

void ScenarioGroup::AddStartPointToAll(Start* start) {
  // Scenarios that already have the start point are left as they are, so a repeated call adds
  // nothing.
  for (int i = 1; i <= scenarios_.Size(); ++i) scenarios_.Get(i)->AddStartPoint(start);
}

void ScenarioGroup::GenerateMSCs() {
  ClearScanErrorLog();
  for (int i = 1; i <= scenarios_.Size(); ++i)
    MscEngine::Instance()->GenerateScenario(scenarios_.Get(i), false);
}

void ScenarioGroup::GenerateScenarioXML() { ScenarioXmlGenerator::Instance()->GenerateGroup(this); }

void ScenarioGroup::GeneratePostScript(FILE* file) {
  PrintNamed(file, "Scenario Group", name_);
  PrintDescription(file, "Group Description", description_);
  for (int i = 1; i <= scenarios_.Size(); ++i) scenarios_.Get(i)->GeneratePostScript(file);
}

void ScenarioGroup::SaveXML(FILE* file, Cltn<Map*>* maps) {
  // The whole design keeps every group, an empty one too; an export only those it needs.
  if (maps != nullptr && !ContainsStartsInMaps(maps)) return;
  OpenNamedBlock(file, "scenario-group", name_, description_);
  // Each definition tests the maps again, so a group exported for the sake of one scenario leaves
  // out those that reach other maps.
  for (int i = 1; i <= scenarios_.Size(); ++i) scenarios_.Get(i)->SaveXML(file, maps);
  PrintEndXMLBlock(file, "scenario-group");
}

// ---- ScenarioList

Cltn<ScenarioGroup*>* ScenarioList::Groups() { return &gScenarioGroups; }

ScenarioGroup* ScenarioList::AddGroup(const char* name, const char* description) {
  auto* group = new ScenarioGroup(name, description);
  gScenarioGroups.Add(group);
  return group;
}

// Deletes the group with its scenarios; a group that is not in the list is left alone.
void ScenarioList::RemoveGroup(ScenarioGroup* group) {
  if (group == nullptr || gScenarioGroups.IndexOf(group) < 0) return;
  gScenarioGroups.Remove(group);
  delete group;
}

bool ScenarioList::HasGroup(const char* name) {
  if (name == nullptr) return false;
  for (gScenarioGroups.Reset(); !gScenarioGroups.IsDone(); gScenarioGroups.Advance()) {
    if (std::strcmp(gScenarioGroups.CurrentItem()->GetName(), name) == 0) return true;
  }
  return false;
}

// Groups alone do not count: a list of empty groups gives false.
bool ScenarioList::HasScenarios() {
  for (gScenarioGroups.Reset(); !gScenarioGroups.IsDone(); gScenarioGroups.Advance()) {
    if (gScenarioGroups.CurrentItem()->ScenarioCount() > 0) return true;
  }
  return false;
}

int ScenarioList::GroupIndex(ScenarioGroup* group) {
  const int index = gScenarioGroups.IndexOf(group);
  return index < 0 ? -1 : index + 1;
}

// The leading colons pick the global function; without them the name would find this member
// instead.
void ScenarioList::ViewScenarioDefinitions(Start* /*start*/) { ::ViewScenarioDefinitions(); }

void ScenarioList::HighlightScenario(ScenarioDefinition* definition) {
  SetScenarioHighlightActive(true);
  // The generation is raised before the engine marks the paths, as HighlightScenario of the engine
  // expects of its caller; the redraw comes last, when the marks and the window's trace line are
  // set.
  NextHighlightGeneration();
  MscEngine::Instance()->HighlightScenario(definition);
  // The window names the traced scenario and offers to remove the highlight.
  if (gDisplayManager != nullptr) {
    std::string line;
    Map* first_map = nullptr;
    if (definition != nullptr) {
      ScenarioGroup* group = definition->GetGroup();
      // A scenario Login in the group Orders gives the line Scenario Trace: Login (Orders). With a
      // null definition the line stays empty and the map null.
      line = std::string("Scenario Trace: ") + definition->GetName() + " (" +
             (group != nullptr ? group->GetName() : "") + ")";
      if (definition->HasStartPoints()) first_map = definition->StartPoints()->Get(1)->GetMap();
    }
    gDisplayManager->SetScenarioTrace(definition, line, first_map);
  }
  RedrawCanvas();
}

void ScenarioList::SaveXML(FILE* file, Cltn<Map*>* maps) {
  if (gScenarioGroups.IsEmpty()) return;
  // Saving the whole design needs no search. For an export the loop stops at the first group with
  // a scenario in the maps, and if there is none, no empty scenario-list block is written.
  bool any = maps == nullptr;
  for (int i = 1; i <= gScenarioGroups.Size() && !any; ++i)
    any = gScenarioGroups.Get(i)->ContainsStartsInMaps(maps);
  if (!any) return;
  PrintNewXMLBlock(file, "scenario-list");
  for (int i = 1; i <= gScenarioGroups.Size(); ++i) gScenarioGroups.Get(i)->SaveXML(file, maps);
  PrintEndXMLBlock(file, "scenario-list");
}

void ScenarioList::GeneratePostScript(
    FILE* file, const std::function<void(FILE*, const char*)>& print_heading) {
  if (gScenarioGroups.IsEmpty()) return;
  // The heading printer may be an empty function object, and calling that would throw.
  if (print_heading) print_heading(file, "Scenario Definitions");
  // The pdfmark adds an outline entry when the report is turned into a PDF.
  std::fputs("[/Title(Scenario Definitions) /OUT pdfmark\n", file);
  for (int i = 1; i <= gScenarioGroups.Size(); ++i)
    gScenarioGroups.Get(i)->GeneratePostScript(file);
}

namespace {

// The definitions let go of their start points and variables before the maps and the variables
// themselves go.
// and a start point that goes first leaves the definitions that name it.
[[maybe_unused]] const bool kHooked =
    (BooleanVariable::SetDeleteUsers(ScenarioList::DeleteAll),
     Start::SetDropFromScenario(
         [](ScenarioDefinition* definition, Start* start) { definition->DropStartPoint(start); }),
     true);

}  // namespace

// Also the hook that BooleanVariable calls for its users. Each group is taken off the list before
// it is deleted, and the list itself stays usable, only empty.
void ScenarioList::DeleteAll() {
  while (!gScenarioGroups.IsEmpty()) delete gScenarioGroups.DetachLast();
  // The scenario that was traced is gone by now, so an active highlight is cleared with it.
  if (ScenarioHighlightActive()) ClearScenarioHighlight();
}
