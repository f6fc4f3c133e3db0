// A responsibility on a path: its transformations, its writers and its traversal steps. Everything
// about the responsibility itself lives in the shared Responsibility record.
#include "paths/responsibility_reference.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "design/arrow_position.h"
#include "design/component.h"
#include "design/component_reference.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/dxl_text.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/performance_text.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/service_request.h"
#include "display/responsibility_figure.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/result.h"
#include "paths/stub.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

namespace {

// Indexed by ArrowSide, so the order must stay in step with that enum: entry 2 is LEFT as
// kArrowLeft is 2.
const char* const kDirectionNames[4] = {"UP", "DOWN", "LEFT", "RIGHT"};

// The cast is unchecked. It relies on both constructors putting a ResponsibilityFigure in figure_.
ResponsibilityFigure* FigureOf(HyperedgeFigure* figure) {
  return static_cast<ResponsibilityFigure*>(figure);
}

Hyperedge* ElementAfterFirstTarget(Hyperedge* element) { return element->NextEdge(); }

}  // namespace

Applicability AddResponsibilityAt(Empty* point, bool execute) {
  if (!execute) return YesIf(!point->HasTargetNodeOfType(kNodeConnection));
  ResponsibilityReference* reference = new ResponsibilityReference();
  reference->SetPendingPoint(point);
  // Opened only now, with the point recorded: a dialog that is cancelled at once deletes the
  // reference, which must then be fully built and no longer in anyone's hands.
  EditResponsibility(reference, kResponsibilityNew);
  // The reference isn't looked at again here, as the dialog may already have deleted it.
  return Applicability::kYes;
}

// The new reference has no responsibility yet, so methods that may run before SetResponsibility
// have to cope with null. The map's list holds it until the destructor takes it out.
ResponsibilityReference::ResponsibilityReference() {
  figure_ = new ResponsibilityFigure(this);
  if (map_ != nullptr) map_->ResponsibilityReferences()->Add(this);
}

ResponsibilityReference::ResponsibilityReference(int load_number, float x, float y,
                                                 const char* direction, int responsibility_id,
                                                 const char* arrow_position) {
  ResponsibilityFigure* figure = new ResponsibilityFigure(this);
  figure_ = figure;
  figure->SetPosition(x, y, true, true, true, true);
  // A null or unknown direction name ends up as right.
  figure->SetDirection(DirectionFromName(direction));
  if (map_ != nullptr) map_->ResponsibilityReferences()->Add(this);
  load_number_ = load_number;
  // With load number 12 and id -1 the responsibility of load id 12 is taken; with id 7 it is
  // number 7, which lets several references show the same one.
  responsibility_ = ResponsibilityManager::Instance()->FindByLoadId(
      responsibility_id == -1 ? load_number : responsibility_id);
  // This is the count that the destructor or SetResponsibility gives back.
  responsibility_->AddReference();
  // Left stands both for a missing position and for an unknown name; only the unknown name is
  // reported.
  arrow_position_ = kArrowLeft;
  if (arrow_position != nullptr) {
    if (IsArrowPositionName(arrow_position)) {
      arrow_position_ = ArrowPositionIndex(arrow_position);
    } else {
      std::fprintf(stderr, "Warning: unknown arrow position \"%s\" read as \"left\".\n",
                   arrow_position);
    }
  }
}

ResponsibilityReference::~ResponsibilityReference() {
  // The map may no longer have its list when the reference goes, hence the second test.
  if (map_ != nullptr && map_->ResponsibilityReferences() != nullptr)
    map_->ResponsibilityReferences()->Remove(this);
  if (responsibility_ != nullptr) responsibility_->Release();
  responsibility_ = nullptr;
  if (figure_ != nullptr && figure_->IsSelected()) ClearConditionPanel();
}

// Moves the one held count from the old responsibility to the new one. Passing the current one
// changes nothing, and null just gives the count up.
void ResponsibilityReference::SetResponsibility(Responsibility* responsibility) {
  if (responsibility == responsibility_) return;
  if (responsibility != nullptr) responsibility->AddReference();
  if (responsibility_ != nullptr) responsibility_->Release();
  responsibility_ = responsibility;
}

// Puts the reference on the path in place of the pending point. The pointer is cleared before the
// replacement, so a second call finds no point and leaves the path alone. Without a point, only
// the responsibility is handed to the manager.
void ResponsibilityReference::InstallOnPath() {
  Empty* point = pending_point_;
  pending_point_ = nullptr;
  if (point != nullptr) point->ReplaceWith(this, false, false);
  if (responsibility_ != nullptr)
    ResponsibilityManager::Instance()->AddResponsibility(responsibility_);
}

Applicability ResponsibilityReference::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kEditResponsibility:
      return OpenDialog(execute);
    case Transformation::kDeleteResponsibility:
      return DeleteResponsibility(execute);
    default:
      return Applicability::kNo;
  }
}

Applicability ResponsibilityReference::OpenDialog(bool execute) {
  if (execute) EditResponsibility(this, kResponsibilityOnPath);
  return Applicability::kYes;
}

// Swaps the reference for a new empty point with two nodes of its own, then purges the old
// section. The query says yes in every case, but execution can still answer no.
Applicability ResponsibilityReference::DeleteResponsibility(bool execute) {
  if (!execute) return Applicability::kYes;
  Node* source = SourceNodes()->IsEmpty() ? nullptr : SourceNodes()->FirstItem();
  Node* target = TargetNodes()->IsEmpty() ? nullptr : TargetNodes()->FirstItem();
  Hypergraph* hypergraph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  // Tested before anything is created or relinked, so a refusal leaves the path as it was.
  if (source == nullptr || target == nullptr || hypergraph == nullptr) return Applicability::kNo;

  // Path and label are read from this reference while it still exists, and set before the new
  // point is built.
  gDisplayManager->SetCurrentPath(figure_->GetPath());
  gCurrentPathLabel = GetPathLabel();
  Empty* point = new Empty();
  Node* before = new Node(kNodeOrdinary);
  Node* after = new Node(kNodeAfterEmpty);
  point->AttachSource(before);
  point->AttachTarget(after);

  // Both neighbours are looked up before relinking, because the old nodes lead to them only until
  // their ends are replaced. Either may be null, and that side is then left unlinked.
  Hyperedge* previous = source->PreviousEdge();
  Hyperedge* next = target->NextEdge();
  if (next != nullptr) next->ReplaceSource(target, after);
  if (previous != nullptr) previous->ReplaceTarget(source, before);
  // Needs this reference as the place to insert at, so it has to come before the purge.
  gDisplayManager->PlaceBefore(point, this);
  // Deletes this reference, which gives back its count on the responsibility.
  hypergraph->PurgePathSection(source, target);
  UpdateResponsibilityList();
  return Applicability::kYes;
}

void ResponsibilityReference::DisplayConditions() {
  if (responsibility_ != nullptr) responsibility_->ShowConditions();
}

// Without a responsibility the id is written as r-1. The arrow position is saved only for a
// dynamic arrow; the loading constructor takes a null position as left.
void ResponsibilityReference::SaveXMLDetails(FILE* file) {
  WriteIndentedXML(file, "<responsibility-ref resp-id=\"r",
                   responsibility_ != nullptr ? responsibility_->Id() : -1, "\" direction=\"",
                   DirectionName(FigureOf(figure_)->Direction()), "\"");
  if (responsibility_ != nullptr && responsibility_->HasDynamicArrow())
    WriteXML(file, " arrow-position=\"", ArrowPositionName(arrow_position_), "\"");
  WriteXML(file, " />\n");
}

// Variable operations and the instance change happen in both passes, but the action text is
// written in pass 0 only. Outside any component, the generator's stub component serves as the
// instance.
Hyperedge* ResponsibilityReference::GenerateMSC(int pass) {
  if (responsibility_ != nullptr) responsibility_->ExecuteVariableOperations();
  MscGenerator* generator = MscGenerator::Instance();
  ComponentReference* reference = figure_->GetContainingComponent();
  if (reference == nullptr) reference = generator->StubComponent();
  generator->ChangeInstance(reference, pass);
  if (pass == 0) generator->WriteAction(HyperedgeName());
  return ElementAfterFirstTarget(this);
}

// The mode makes no difference: the variable operations run on each visit, also when ScanHighlight
// comes through here.
Hyperedge* ResponsibilityReference::ScanMSC(int /*mode*/) {
  if (responsibility_ != nullptr) responsibility_->ExecuteVariableOperations();
  return ElementAfterFirstTarget(this);
}

Hyperedge* ResponsibilityReference::ScanHighlight() { return ScanMSC(0); }

Hyperedge* ResponsibilityReference::ScanScenarioXML() {
  Action* action = new Action(Number(), HyperedgeName(), kActionResp);
  // Finds the component around this element, or climbs through the parent stubs until one lies in
  // a component.
  Result::GiveActionComponent(this, action);
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  generator->AppendNode(action);
  generator->RegisterNode(action);
  if (responsibility_ != nullptr) responsibility_->ExecuteVariableOperations();
  return ElementAfterFirstTarget(this);
}

void ResponsibilityReference::SavePerformanceData(FILE* file) {
  if (responsibility_ == nullptr) return;
  const std::vector<ServiceRequest*> requests =
      WrittenServiceRequests(responsibility_->ServiceRequests());
  if (requests.empty()) return;
  std::fprintf(file, "\nResponsibility\t\"%s\"\n",
               PerformanceText(responsibility_->Name()).c_str());
  DeviceDirectory* devices = DeviceDirectory::Instance();
  for (const ServiceRequest* request : requests) {
    // Each request gives two lines, device then request number; device id -1 means that no device
    // is bound.
    if (request->DeviceId() == -1) {
      std::fputs("\"unbound processor\"\n", file);
    } else {
      std::fprintf(file, "\"%s\"\n",
                   PerformanceText(devices->DeviceName(request->DeviceId())).c_str());
    }
    std::fprintf(file, "%s\n", PerformanceText(request->RequestNumber()).c_str());
    std::fflush(file);
  }
}

// Builds the whole line before writing it. Id 7, name Check, one unbound request numbered 2 and
// component 4 give the fields r7, Check, 2 and c4, each in quotes.
void ResponsibilityReference::SaveDXL(FILE* file) {
  std::string line = "\tresponsibility( ";
  const int id = responsibility_ != nullptr ? responsibility_->Id() : -1;
  line += "\"r" + std::to_string(id) + "\", ";
  line += "\"" + EscapeDXL(responsibility_ != nullptr ? responsibility_->Name() : "") + "\", ";
  if (responsibility_ == nullptr || responsibility_->ServiceRequests()->IsEmpty()) {
    line += "\"0\", ";
  } else {
    Cltn<ServiceRequest*>* requests = responsibility_->ServiceRequests();
    for (int i = 0; i < requests->Size(); ++i) {
      const ServiceRequest* request = requests->GetAtDirect(i);
      // Requests bound to a device other than a processor are left out, while unbound ones are
      // kept. Testing for -1 first avoids asking the directory about a device that isn't there.
      if (request->DeviceId() != -1 &&
          DeviceDirectory::Instance()->DeviceType(request->DeviceId()) != kDeviceProcessor) {
        continue;
      }
      line += "\"" + EscapeDXL(request->RequestNumber()) + "\", ";
    }
  }
  std::string component;
  HyperedgeFigure* figure = GetFigure();
  if (ComponentReference* reference =
          figure != nullptr ? figure->GetContainingComponent() : nullptr) {
    Component* definition = reference->ReferencedComponent();
    // The definition's id is preferred, so references to the same component write the same value;
    // the reference's own id is the fallback. Outside any component the field stays empty.
    component = "c" + std::to_string(definition != nullptr ? definition->Id() : reference->Id());
  }
  line += "\"" + component + "\" )\n";
  std::fputs(line.c_str(), file);
}

// Gives an empty string, not null, when there is no responsibility, so the callers here can use
// the result directly.
const char* ResponsibilityReference::HyperedgeName() {
  return responsibility_ != nullptr ? responsibility_->Name() : "";
}

bool ResponsibilityReference::HasConditions() {
  return responsibility_ != nullptr && responsibility_->HasConditions();
}

// The mark makes a responsibility shared by several references print once; one still marked is
// skipped.
void ResponsibilityReference::GeneratePostScriptDescription(FILE* file) {
  if (responsibility_ == nullptr || responsibility_->IsMarked()) return;
  responsibility_->Mark();
  responsibility_->GeneratePostScript(file);
}

int ResponsibilityReference::Delete() { return RemoveFromPath(); }

int ResponsibilityReference::Edit() { return ChangedFlag(OpenDialog(true)); }

void ResponsibilityReference::VerifyAnnotations() {
  if (responsibility_ == nullptr) return;
  // A result of 0 makes the map highlight its parent stubs.
  if (responsibility_->VerifyAnnotations() == 0 && map_ != nullptr) map_->HighlightParentStubs();
}

const char* ResponsibilityReference::GetDescription() {
  return responsibility_ != nullptr ? responsibility_->Description() : nullptr;
}

// The text belongs to the shared responsibility, so it changes for every reference that shows it.
void ResponsibilityReference::SetDescription(const char* text) {
  if (responsibility_ != nullptr) responsibility_->SetDescription(text);
}

const char* ResponsibilityReference::DirectionName(int direction) {
  return direction >= 0 && direction < 4 ? kDirectionNames[direction] : "";
}

// The loop tries only the first three names, since RIGHT is also the fallback: LEFT gives 2, while
// RIGHT, lower-case left and null all give 3.
int ResponsibilityReference::DirectionFromName(const char* name) {
  if (name == nullptr) return kArrowRight;
  for (int i = 0; i < 3; ++i) {
    if (std::string(name) == kDirectionNames[i]) return i;
  }
  return kArrowRight;
}
