/*
 * Implements an element of a path map that stands in for plug-in maps. Its source and target nodes
 * are its inputs and outputs, and a PluginBinding pairs those nodes with the start and end points
 * inside one plug-in. Attaching or detaching a node updates the bindings and renumbers the
 * neighbouring empty points. Menu commands enter through Perform, first as a test and then as an
 * execution. The binding dialog needs PrepareBindings to run first, because filling the browsers,
 * binding and unbinding work on the points and marks it sets up. Further methods look up bound
 * points across the stub boundary and write the design file, report and performance data.
 */
#include "paths/stub.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "collections/text_encoding.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/exported_maps.h"
#include "design/map.h"
#include "design/performance_text.h"
#include "design/service_request.h"
#include "display/hyperedge_figure.h"
#include "display/stub_figure.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/empty_bridge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/result.h"
#include "paths/start.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

// The plug-in map chosen by the applicability test of Rename Plugin and Bind Plugin to Stub; the
// pop-up menu runs that test just before the execution that uses it.
Map* gRememberedPlugin = nullptr;

// The start and end points of the plug-in map of the binding last prepared for the binding
// dialog, in the order of that map's hypergraph.
std::vector<Start*>& CollectedStarts() {
  // One list serves all stubs, so preparing another binding replaces its contents. The points
  // belong to the plug-in map and are merely referred to here.
  static std::vector<Start*> starts;
  return starts;
}

std::vector<Result*>& CollectedResults() {
  static std::vector<Result*> results;
  return results;
}

// Returns null for an empty list. Together with the null checks in After and Before, this lets
// callers chain the helpers and test the final result once.
Node* FirstNode(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

Hyperedge* After(Node* node) { return node == nullptr ? nullptr : node->NextEdge(); }
Hyperedge* Before(Node* node) { return node == nullptr ? nullptr : node->PreviousEdge(); }

// Elements other than empty points have no such number and are left alone, so callers can pass
// whichever neighbour they find.
void SetEmptyNumber(Hyperedge* element, int number) {
  if (IsOfType(element, kEdgeEmpty)) static_cast<Empty*>(element)->SetLabelNumber(number);
}

// Zero means that there is no number, because inputs are numbered from 1 upwards and outputs from
// -1 downwards.
int EmptyNumber(Hyperedge* element) {
  return IsOfType(element, kEdgeEmpty) ? static_cast<Empty*>(element)->LabelNumber() : 0;
}

int NumberOf(Hyperedge* element) { return element != nullptr ? element->Number() : 0; }

// Gives an empty string instead of null, so the result can go straight into a %s format or a
// std::string.
const char* NameOf(Hyperedge* element) {
  const char* name = element != nullptr ? element->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

// The position, counted from 1, of the node in the list; 0 when it is not listed.
int PositionOf(Cltn<Node*>* nodes, Node* node) {
  const int index = nodes->IndexOf(node);
  return index < 0 ? 0 : index + 1;
}

// The connection at the 1-based position n among the connections that are bound (or unbound).
PluginConnection* NthConnection(Cltn<PluginConnection*>* list, int n, bool bound) {
  // Counting just the connections in the requested state makes n agree with a line of the dialog's
  // browsers. With the states bound, unbound, unbound and bound set to false, n = 2 gives the
  // third connection. An n below 1 or past the end gives null.
  int count = 0;
  for (int i = 0; i < list->Size(); ++i) {
    PluginConnection* connection = list->GetAt(i);
    if ((connection->bound_element != nullptr) != bound) continue;
    if (++count == n) return connection;
  }
  return nullptr;
}

// Counts from 1 over the points whose mark is clear, which is the order in which
// FillBindingBrowsers lists the free points of the plug-in.
template <typename Point>
Point* NthUnmarked(std::vector<Point*>& points, int k) {
  int count = 0;
  for (Point* point : points) {
    if (point->IsBound()) continue;
    if (++count == k) return point;
  }
  return nullptr;
}

// Accepts an element from either connection list; the type tests make sure that the cast fits.
void ClearMark(Hyperedge* element) {
  if (IsOfType(element, kEdgeStart)) static_cast<Start*>(element)->ClearBound();
  if (IsOfType(element, kEdgeResult)) static_cast<Result*>(element)->ClearBound();
}

}  // namespace

// ---- Construction

Stub::Stub() {
  conditions_.SetOwnerKind(kConditionsOfStub);
  figure_ = new StubFigure(this, true);
}

Stub::Stub(int load_number, const char* name, float x, float y, const char* description, int type,
           int shared, const char* selection_policy) {
  load_number_ = load_number;
  conditions_.SetOwnerKind(kConditionsOfStub);
  SetName(name);
  figure_ = new StubFigure(this, false);
  figure_->SetPosition(x, y, true, true, true, true);
  if (description != nullptr) SetDescription(description);
  type_ = type;
  // Any nonzero value is stored as 1.
  shared_ = shared != 0 ? 1 : 0;
  // A null policy leaves has_policy_ unset by this call, while an empty text would set it and so
  // cause the attribute to be written to the design file.
  if (selection_policy != nullptr) SetSelectionPolicy(selection_policy);
}

// Frees what the stub owns: continuity paths, service requests and bindings. The plug-in maps are
// not owned, so they are just told that this parent is gone.
Stub::~Stub() {
  while (!path_bindings_.IsEmpty()) delete path_bindings_.DetachLast();
  if (figure_ != nullptr && figure_->IsSelected()) ClearConditionPanel();
  selection_policy_.clear();
  has_policy_ = false;
  while (!service_requests_.IsEmpty()) delete service_requests_.DetachLast();
  // Navigation levels and plug-in maps are told about the stub's end only outside a clearing of
  // the whole design. While that is under way, the maps in plugins_ are not followed from here.
  if (!gClearingDesign) {
    if (HasPlugins() && gDisplayManager != nullptr) gDisplayManager->RemoveStubFromNavigation(this);
    for (int i = 0; i < plugins_.Size(); ++i) plugins_.GetAt(i)->RemoveParentStub(this);
    highlighted_plugins_.Clear();
  }
  // This list refers to bindings owned by bindings_, so it is emptied without deleting anything,
  // before the bindings themselves go.
  traversal_bindings_.Clear();
  while (!bindings_.IsEmpty()) delete bindings_.DetachLast();
}

void Stub::SetName(const char* name) { CopyBounded<kMaxNameLength>(name_, name); }

// Null becomes an empty text but still counts as a policy being present. Code that cares about the
// content, such as ConfirmDeletion, therefore tests HasText as well as has_policy_.
void Stub::SetSelectionPolicy(const char* text) {
  selection_policy_ = text != nullptr ? text : "";
  has_policy_ = true;
}

// The stub owns the new request and deletes it in its destructor.
void Stub::AddServiceRequest(int device_id, const char* request_number) {
  service_requests_.Add(new ServiceRequest(device_id, request_number));
}

// ---- Inputs and outputs

void Stub::AttachSource(Node* node) {
  // The node has to be attached before NumberInputs counts source_nodes_. The bindings get a
  // connection for it too, so the input can be bound in plug-ins that are already installed.
  Hyperedge::AttachSource(node);
  for (int i = 0; i < bindings_.Size(); ++i) bindings_.GetAt(i)->AddConnection(node, kInConnection);
  NumberInputs();
}

// The counterpart of AttachSource for outputs: attach, extend the bindings, then renumber.
void Stub::AttachTarget(Node* node) {
  Hyperedge::AttachTarget(node);
  for (int i = 0; i < bindings_.Size(); ++i)
    bindings_.GetAt(i)->AddConnection(node, kOutConnection);
  NumberOutputs();
}

// The bindings drop their connection for the node before the stub lets go of it. Renumbering then
// closes the gap: when the second of three inputs leaves, the third becomes number 2. It also
// discards continuity paths that named the node.
void Stub::DetachSource(Node* node) {
  for (int i = 0; i < bindings_.Size(); ++i)
    bindings_.GetAt(i)->RemoveConnection(node, kInConnection);
  Hyperedge::DetachSource(node);
  NumberInputs();
}

void Stub::DetachTarget(Node* node) {
  for (int i = 0; i < bindings_.Size(); ++i)
    bindings_.GetAt(i)->RemoveConnection(node, kOutConnection);
  Hyperedge::DetachTarget(node);
  NumberOutputs();
}

// Runs before numbering, saving and reporting, so that the code after it can follow the node
// pointers of the pairs that remain.
void Stub::DropStaleContinuityPaths() {
  // A pair naming a node that is no longer an input or output of this stub would soon name a
  // freed node; it goes. Only the pointers are compared, never followed.
  for (int i = path_bindings_.Size() - 1; i >= 0; --i) {
    PathBinding* pair = path_bindings_.GetAt(i);
    if (source_nodes_.Includes(pair->input_node) && target_nodes_.Includes(pair->output_node))
      continue;
    delete path_bindings_.DetachAt(i);
  }
}

// Numbers the inputs 1, 2, 3 in list order by writing to the empty point in front of each. An
// input with no hyperedge before it uses up no number, so if the middle one of three lacks one,
// the others become 1 and 2.
void Stub::NumberInputs() {
  DropStaleContinuityPaths();
  int number = 0;
  for (int i = 0; i < source_nodes_.Size(); ++i) {
    Hyperedge* before = Before(source_nodes_.GetAt(i));
    if (before == nullptr) continue;
    SetEmptyNumber(before, ++number);
  }
}

void Stub::NumberOutputs() {
  DropStaleContinuityPaths();
  int number = 0;
  for (int i = 0; i < target_nodes_.Size(); ++i) {
    Hyperedge* after = After(target_nodes_.GetAt(i));
    if (after == nullptr) continue;
    // Outputs are numbered downwards from -1, so the sign of an empty point's number tells an
    // output from an input. Two outputs get -1 and -2.
    SetEmptyNumber(after, -(++number));
  }
}

// Does nothing once a plug-in is bound: a binding has connection lists of its own, which are not
// reordered here, and PrepareBindings numbers by position in those lists. The numbers on the empty
// points also stay as they are until RenumberConnections runs.
void Stub::OrderConnections(const std::vector<Node*>& inputs, const std::vector<Node*>& outputs) {
  if (!bindings_.IsEmpty()) return;
  for (const bool out : {false, true}) {
    Cltn<Node*>* nodes = out ? &target_nodes_ : &source_nodes_;
    std::vector<Node*> order;
    for (Node* node : out ? outputs : inputs) {
      // Requested nodes that are not connected to this stub are ignored, as are repetitions.
      if (nodes->Includes(node) && std::find(order.begin(), order.end(), node) == order.end())
        order.push_back(node);
    }
    // Connected nodes that the request left out follow in their old order, so no connection is
    // lost. With A, B, C connected and C, A, C requested, the result is C, A, B.
    for (int i = 0; i < nodes->Size(); ++i) {
      if (std::find(order.begin(), order.end(), nodes->GetAt(i)) == order.end())
        order.push_back(nodes->GetAt(i));
    }
    nodes->Clear();
    for (Node* node : order) nodes->Add(node);
  }
}

void Stub::RenumberConnections() {
  NumberInputs();
  NumberOutputs();
}

// Reads the number back from the empty point before the input; 0 when something else stands there.
int Stub::InputNumberOf(Node* input) { return EmptyNumber(Before(input)); }

// The number is negative for an output, as NumberOutputs sets it, or 0 when no empty point
// follows.
int Stub::OutputNumberOf(Node* output) { return EmptyNumber(After(output)); }

// Last step of AddStubAt. The stub must already have taken the point's place, because before that
// it has no connections to number.
void Stub::FinishAddStub() {
  if (gDisplayManager != nullptr) gDisplayManager->SplitPathAtStub(this);
  RenumberConnections();
  EditStub(this, true);
  RedrawCanvas();
}

// Takes the hyperedges next to the stub and derives the nodes between them and the stub: the first
// target of the entry is the input, the first source of the exit is the output. If either node is
// missing, no pair is added.
void Stub::AddPathBinding(Hyperedge* entry, Hyperedge* exit) {
  if (entry == nullptr || exit == nullptr) return;
  Node* input = FirstNode(entry->TargetNodes());
  Node* output = FirstNode(exit->SourceNodes());
  if (input == nullptr || output == nullptr) return;
  path_bindings_.Add(new PathBinding(input, output));
}

// Neither membership nor repetition is checked. A pair whose nodes are not an input and an output
// of this stub disappears at the next DropStaleContinuityPaths.
void Stub::AddContinuityPath(Node* input, Node* output) {
  if (input == nullptr || output == nullptr) return;
  path_bindings_.Add(new PathBinding(input, output));
}

// The index counts from 0, and one outside the list is ignored.
void Stub::RemoveContinuityPath(int index) {
  if (index < 0 || index >= path_bindings_.Size()) return;
  delete path_bindings_.DetachAt(index);
}

// ---- Plug-ins

bool Stub::HasPlugin(Map* map) { return map != nullptr && plugins_.Includes(map); }

// Links stub and map in both directions and creates the binding; RemovePlugin has to undo each of
// these. A map that is already installed is not rejected here, so callers that may pass one go
// through InstallExistingPlugin.
void Stub::InstallPlugin(Map* map) {
  if (map == nullptr) return;
  plugins_.Add(map);
  bindings_.Add(new PluginBinding(this, map, nullptr, 1.0f));
  map->AddParentStub(this);
  if (gDisplayManager != nullptr) gDisplayManager->AddMapToUcmSet(map);
}

// Takes ownership of a finished binding, which the destructor deletes. Unlike InstallPlugin, it
// does not hand the map to the display manager.
void Stub::AddPluginBinding(PluginBinding* binding) {
  if (binding == nullptr) return;
  bindings_.Add(binding);
  plugins_.Add(binding->Plugin());
  if (binding->Plugin() != nullptr) binding->Plugin()->AddParentStub(this);
}

// The check matters because BindingOf stops at the first binding for a map, so lookups would not
// reach a second one for the same map.
void Stub::InstallExistingPlugin(Map* map) {
  if (map == nullptr) return;
  if (HasPlugin(map)) {
    ShowAlert("Error: Plugin Exists", "Stub Plug-In already exists as a submap of this stub.",
              "Operation Ignored");
    return;
  }
  InstallPlugin(map);
}

// The same map object is reused rather than copied; its kind changes before it is installed.
void Stub::TransferRootMap(Map* map) {
  if (map == nullptr) return;
  map->SetKind(kPluginMap);
  InstallPlugin(map);
}

// Removes the link and the binding but does not delete the map itself. A map that is not a plug-in
// of this stub, or null, is ignored.
void Stub::RemovePlugin(Map* map) {
  if (!HasPlugin(map)) return;
  plugins_.Remove(map);
  map->RemoveParentStub(this);
  // A level entered through this stub into the map no longer stands for the design.
  if (gDisplayManager != nullptr) gDisplayManager->RemoveStubFromNavigation(this, map);
  highlighted_plugins_.Remove(map);
  // The binding is deleted last, after traversal_bindings_ and binding_under_edit_ have let go of
  // it; otherwise they would point to freed memory.
  PluginBinding* binding = BindingOf(map);
  if (binding == nullptr) return;
  bindings_.Remove(binding);
  traversal_bindings_.Remove(binding);
  if (binding_under_edit_ == binding) binding_under_edit_ = nullptr;
  delete binding;
}

// A single plug-in is entered directly. With none or several, the display manager picks one, and
// if it finds none the plug-in chooser takes over.
void Stub::EnterPluginMap(Hyperedge* entry) {
  if (gDisplayManager == nullptr) return;
  Map* map = plugins_.Size() == 1 ? plugins_.FirstItem()
                                  : gDisplayManager->ChooseVisiblePlugin(this, entry);
  if (map == nullptr) {
    ChooseStubPlugin(this, kChoosePluginView, entry);
    return;
  }
  gDisplayManager->EnterSubmap(map, this, entry);
  if (figure_ != nullptr) figure_->ClearSelected();
}

void Stub::ViewPlugin(Map* map, Hyperedge* entry) {
  if (map == nullptr || gDisplayManager == nullptr) return;
  gDisplayManager->EnterSubmap(map, this, entry);
  if (figure_ != nullptr) figure_->ClearSelected();
  RedrawCanvas();
}

bool Stub::CanViewPlugin() {
  return gDisplayManager != nullptr && gDisplayManager->HasVisiblePlugin(this);
}

// ---- Transformations

bool Stub::OffersNewPlugins() const { return type_ != kStaticStub || plugins_.Size() != 1; }

// With execute false this just answers whether the command applies. With execute true it runs the
// command, and kYes then means that the change was completed here. Commands that hand over to a
// dialog return kNo, and kViewSubMap passes on the display manager's answer.
Applicability Stub::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kEditStubAttributes:
      if (execute) EditStub(this, false);
      return YesIf(!execute);
    case Transformation::kCreateNewSubMap:
      return CreateNewSubMap(execute);
    case Transformation::kInstallExistingPlugin:
      if (!execute) {
        // OffersNewPlugins refuses a static stub that already has its one plug-in, which is why
        // the commands that add a map all ask it first.
        return YesIf(OffersNewPlugins() && gDisplayManager != nullptr &&
                     gDisplayManager->HasInstallableMap(this));
      }
      ChooseExistingPlugin(this, false);
      return Applicability::kNo;
    case Transformation::kRemovePlugin:
      return RemovePluginTransformation(execute);
    case Transformation::kRenamePlugin:
      return RenamePlugin(execute);
    case Transformation::kBindPluginToStub:
      if (!execute) return YesIf(RememberVisiblePlugin());
      // Checks the remembered map against this stub's own list. This rejects null, a map removed
      // since the test and a map remembered for another stub, all by comparing pointers without
      // following them.
      if (!HasPlugin(gRememberedPlugin)) return Applicability::kNo;
      // Has to come before the dialog opens, because the dialog's lists are built from the points
      // collected here.
      PrepareBindings(gRememberedPlugin);
      BindPluginToStub(this, gRememberedPlugin);
      return Applicability::kNo;
    case Transformation::kTransferRootMap:
      if (!execute) {
        return YesIf(OffersNewPlugins() && gDisplayManager != nullptr &&
                     gDisplayManager->HasOtherRootMap());
      }
      SelectMap(this);
      return Applicability::kNo;
    case Transformation::kDeleteStub:
      return DeleteStub(execute);
    case Transformation::kImportPluginFromFile:
      if (!execute) return YesIf(OffersNewPlugins() && gDisplayManager != nullptr);
      ImportMapFile(kPluginMap, this);
      return Applicability::kNo;
    case Transformation::kViewSubMap:
      if (gDisplayManager == nullptr) return Applicability::kNo;
      return gDisplayManager->ViewSubmap(this, execute);
    case Transformation::kImageOfExistingPlugin:
      // The copy itself is made by InstallPluginImage (designfile/map_duplicate.h).
      if (!execute) {
        return YesIf(OffersNewPlugins() && gDisplayManager != nullptr &&
                     gDisplayManager->HasInstallableMap(this));
      }
      ChooseExistingPlugin(this, true);
      return Applicability::kNo;
    default:
      return Applicability::kNo;
  }
}

// Overwrites the remembered map even when none is found, so a failed test leaves null behind
// instead of an earlier stub's choice.
bool Stub::RememberVisiblePlugin() {
  gRememberedPlugin =
      gDisplayManager != nullptr ? gDisplayManager->ChooseVisiblePlugin(this, nullptr) : nullptr;
  return gRememberedPlugin != nullptr;
}

Applicability Stub::CreateNewSubMap(bool execute) {
  if (!execute) return YesIf(OffersNewPlugins());
  if (gDisplayManager == nullptr) return Applicability::kNo;
  const std::string name =
      gDisplayManager->RequestUniqueMapName("Enter the name for the new stub plugin map. ", "");
  // An empty name ends the command before a map is created, so nothing has to be undone.
  if (name.empty()) return Applicability::kNo;
  Map* map = new Map(name.c_str(), kPluginMap);
  InstallPlugin(map);
  gDisplayManager->EnterSubmap(map, this, nullptr);
  if (figure_ != nullptr) figure_->ClearSelected();
  return Applicability::kYes;
}

Applicability Stub::RemovePluginTransformation(bool execute) {
  if (!execute) return YesIf(CanViewPlugin());
  // Without exactly one plug-in there is no obvious map to remove, so the choice goes to the
  // chooser and nothing is removed here.
  if (plugins_.Size() != 1) {
    ChooseStubPlugin(this, kChoosePluginRemove, nullptr);
    return Applicability::kNo;
  }
  const int answer =
      AskQuestion("Confirm Submap Removal", "Do you wish to remove the submap for this stub ?", "",
                  "Remove Submap", "Cancel Submap Removal", true);
  // Only the answer 1 goes ahead; any other leaves the plug-in installed.
  if (answer != 1) return Applicability::kNo;
  RemovePlugin(plugins_.FirstItem());
  return Applicability::kYes;
}

Applicability Stub::RenamePlugin(bool execute) {
  if (!execute) return YesIf(RememberVisiblePlugin());
  if (!HasPlugin(gRememberedPlugin) || gDisplayManager == nullptr) return Applicability::kNo;
  const std::string name = gDisplayManager->RequestUniqueMapName(
      "Enter the new name for the plugin. ", gRememberedPlugin->GetName());
  if (name.empty()) return Applicability::kNo;
  gDisplayManager->RenameMap(gRememberedPlugin, name.c_str());
  return Applicability::kYes;
}

// Asks only when plug-ins or a policy with text in it would be lost; otherwise deletion is agreed
// without a question.
bool Stub::ConfirmDeletion() {
  if (!HasPlugins() && !(has_policy_ && HasText(selection_policy_))) return true;
  return AskQuestion("Confirm Stub Deletion",
                     std::string("Do you wish to delete the stub ") + name_ + " ?", "",
                     "Yes, Delete Stub", "No, Cancel Operation", true) == 1;
}

// The test accepts up to one input and one output, whereas the execution needs both, each with a
// neighbouring hyperedge, and a hypergraph to work on.
Applicability Stub::DeleteStub(bool execute) {
  if (!execute) return YesIf(SourceCount() <= 1 && TargetCount() <= 1);
  Node* input = FirstNode(&source_nodes_);
  Node* output = FirstNode(&target_nodes_);
  Hyperedge* before = Before(input);
  Hyperedge* after = After(output);
  Hypergraph* hypergraph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  // All conditions and the question to the user come before the first change, so a refusal leaves
  // the path as it was.
  if (before == nullptr || after == nullptr || hypergraph == nullptr) return Applicability::kNo;
  if (!ConfirmDeletion()) return Applicability::kNo;

  // The current path label follows the outgoing side while the paths are joined and is then set to
  // the stub's own label for the bridging. The stub's label has to be read before the purge
  // deletes it.
  gCurrentPathLabel = after->GetPathLabel();
  // The neighbours outlive this step, so the numbers that this stub gave them are taken off.
  SetEmptyNumber(before, 0);
  SetEmptyNumber(after, 0);
  if (gDisplayManager != nullptr) gDisplayManager->JoinPathsAtStub(this);
  gCurrentPathLabel = GetPathLabel();

  // The new empty point takes over the stub's place in the drawing, so it must be placed while the
  // stub still exists.
  Empty* empty = BridgeWithEmpty(input, output);
  if (gDisplayManager != nullptr) gDisplayManager->PlaceBefore(empty, this);
  hypergraph->PurgePathSection(input, output);  // deletes this stub and both of its nodes
  // The stub no longer exists at this point. From here on no member may be used, only locals and
  // globals.
  if (gDisplayManager != nullptr) gDisplayManager->SetActiveFigure(nullptr);
  return Applicability::kYes;
}

// Takes the stub out without putting an empty point in its place, and needs exactly one input and
// one output. Returns 1 when the stub was removed and 0 when nothing was changed.
int Stub::Delete() {
  if (SourceCount() != 1 || TargetCount() != 1) return 0;
  Node* input = FirstNode(&source_nodes_);
  Node* output = FirstNode(&target_nodes_);
  Hyperedge* before = Before(input);
  Hyperedge* after = After(output);
  Hypergraph* hypergraph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  if (before == nullptr || after == nullptr || hypergraph == nullptr) return 0;
  if (!ConfirmDeletion()) return 0;

  SetEmptyNumber(before, 0);
  SetEmptyNumber(after, 0);
  if (gDisplayManager != nullptr) gDisplayManager->JoinPathsAtStub(this);
  // The preceding hyperedge now leads straight to the output node, so the path runs before,
  // output, after, and the input node is left over for removal.
  before->ReplaceTarget(input, output);
  // The stub lets go of both nodes: the output now joins the two empty points.
  source_nodes_.Remove(input);
  target_nodes_.Remove(output);
  hypergraph->RemoveNode(input);
  // Comes last because the stub gives itself up here; no member is used afterwards.
  hypergraph->RemoveEdge(this);
  return 1;
}

int Stub::Edit() {
  if (CanViewPlugin()) {
    EnterPluginMap(nullptr);
  } else {
    EditStub(this, false);
  }
  return 2;
}

// ---- Annotations and other element operations

void Stub::VerifyAnnotations() {
  // A mark of 2 comes from MarkIncomplete and takes precedence, so this check does not replace it.
  if (annotation_mark_ == 2) return;
  // The mark starts at 1 and falls to 0 when the name is empty or a connection in some binding has
  // no plug-in point. A named stub without bindings keeps 1.
  annotation_mark_ = 1;
  if (name_[0] == '\0') {
    annotation_mark_ = 0;
  } else {
    // One gap settles the result, so the bindings after the first incomplete one are not examined.
    for (int i = 0; i < bindings_.Size() && annotation_mark_ == 1; ++i) {
      PluginBinding* binding = bindings_.GetAt(i);
      for (int k = 0; k < binding->InConnections()->Size(); ++k) {
        if (binding->InConnections()->GetAt(k)->bound_element == nullptr) annotation_mark_ = 0;
      }
      for (int k = 0; k < binding->OutConnections()->Size(); ++k) {
        if (binding->OutConnections()->GetAt(k)->bound_element == nullptr) annotation_mark_ = 0;
      }
    }
  }
  // Passes the gap on to the stubs that have this map as a plug-in, so that it shows at the levels
  // above too.
  if (annotation_mark_ == 0 && map_ != nullptr) map_->HighlightParentStubs();
}

// The early return means that a stub already marked does not notify its map a second time.
void Stub::MarkIncomplete() {
  if (annotation_mark_ == 2) return;
  annotation_mark_ = 2;
  if (map_ != nullptr) map_->HighlightParentStubs();
}

void Stub::ResetAnnotationHighlight() { annotation_mark_ = 1; }

void Stub::DisplayConditions() { conditions_.ShowInPanel(); }

// The requested direction is ignored; a search that reaches a stub continues both ways.
int Stub::SearchForStart(int /*direction*/) { return Hyperedge::SearchForStart(kSearchBoth); }

Path* Stub::GetPath() {
  // The path is taken from the figure of the hyperedge before the first input, so a stub with no
  // input or no drawn predecessor has no path to give.
  Hyperedge* before = Before(FirstNode(&source_nodes_));
  if (before == nullptr || before->GetFigure() == nullptr) return nullptr;
  return before->GetFigure()->GetPath();
}

bool Stub::ReplacePath(Path* new_path, Path* old_path, PathLabel* /*label*/, int /*direction*/) {
  if (figure_ != nullptr) static_cast<StubFigure*>(figure_)->ReplacePath(new_path, old_path);
  return false;
}

// ---- The binding dialog

void Stub::PrepareBindings(Map* map) {
  // Chooses the binding that the other dialog methods work on. It gathers the plug-in's points,
  // clears their marks and then marks again those that this binding uses.
  binding_under_edit_ = BindingOf(map);
  std::vector<Start*>& starts = CollectedStarts();
  std::vector<Result*>& results = CollectedResults();
  // Emptied before the early return, so that a failed lookup does not leave the points of an
  // earlier map in the lists.
  starts.clear();
  results.clear();
  if (binding_under_edit_ == nullptr || map == nullptr) return;

  Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (IsOfType(element, kEdgeStart)) {
      starts.push_back(static_cast<Start*>(element));
      // The mark is kept on the point itself and may remain from another binding of the same map,
      // so it is reset before this binding's marks are set.
      starts.back()->ClearBound();
    } else if (IsOfType(element, kEdgeResult)) {
      results.push_back(static_cast<Result*>(element));
      results.back()->ClearBound();
    }
  }

  Cltn<PluginConnection*>* in = binding_under_edit_->InConnections();
  for (int i = 0; i < in->Size(); ++i) {
    PluginConnection* connection = in->GetAt(i);
    // The pointer is compared with the collected points before it is followed. A point that is no
    // longer in the plug-in map fails that comparison, and the connection becomes unbound.
    auto* start = static_cast<Start*>(connection->bound_element);
    if (start != nullptr && IsCollectedStart(start)) {
      start->SetBound();
    } else {
      connection->bound_element = nullptr;
    }
    // The label is the position in the binding's list, and the empty point on the path gets the
    // same number, so the dialog and the drawing agree. The third input is 3 and, in the loop
    // below, the third output is -3.
    connection->label_number = i + 1;
    SetEmptyNumber(Before(connection->stub_node), i + 1);
  }
  Cltn<PluginConnection*>* out = binding_under_edit_->OutConnections();
  for (int i = 0; i < out->Size(); ++i) {
    PluginConnection* connection = out->GetAt(i);
    auto* end_point = static_cast<Result*>(connection->bound_element);
    if (end_point != nullptr && IsCollectedResult(end_point)) {
      end_point->SetBound();
    } else {
      connection->bound_element = nullptr;
    }
    connection->label_number = -(i + 1);
    SetEmptyNumber(After(connection->stub_node), -(i + 1));
  }
}

// The order of the lines matters, because the dialog's positions are turned back into connections
// by counting. Bound inputs come before bound outputs, as Unbind expects. With IN1 bound, IN2 free
// and OUT1 bound, the bindings are IN1 then OUT1, and IN2 is the first free entry.
BindingBrowsers Stub::FillBindingBrowsers() {
  BindingBrowsers lines;
  if (binding_under_edit_ == nullptr) return lines;
  // A name too long for the buffer is cut off by snprintf.
  char line[160];
  Cltn<PluginConnection*>* in = binding_under_edit_->InConnections();
  for (int i = 0; i < in->Size(); ++i) {
    PluginConnection* connection = in->GetAt(i);
    if (connection->bound_element != nullptr) {
      std::snprintf(line, sizeof line, "IN%d <-> %s", connection->label_number,
                    NameOf(connection->bound_element));
      lines.bindings.push_back(line);
    } else {
      std::snprintf(line, sizeof line, "IN%d", connection->label_number);
      lines.stub_entries.push_back(line);
    }
  }
  Cltn<PluginConnection*>* out = binding_under_edit_->OutConnections();
  for (int i = 0; i < out->Size(); ++i) {
    PluginConnection* connection = out->GetAt(i);
    if (connection->bound_element != nullptr) {
      // Output labels are stored as negative numbers, so -2 is shown as OUT2.
      std::snprintf(line, sizeof line, "OUT%d <-> %s", std::abs(connection->label_number),
                    NameOf(connection->bound_element));
      lines.bindings.push_back(line);
    } else {
      std::snprintf(line, sizeof line, "OUT%d", std::abs(connection->label_number));
      lines.stub_exits.push_back(line);
    }
  }
  for (Start* start : CollectedStarts()) {
    if (!start->IsBound()) lines.plugin_entries.push_back(NameOf(start));
  }
  for (Result* end_point : CollectedResults()) {
    if (!end_point->IsBound()) lines.plugin_exits.push_back(NameOf(end_point));
  }
  return lines;
}

// Both positions count from 1 among what is still unbound. Each binding made shortens those lists,
// so positions read before it may no longer fit afterwards.
void Stub::BindInput(int entry, int start) {
  if (binding_under_edit_ == nullptr) return;
  PluginConnection* connection = NthConnection(binding_under_edit_->InConnections(), entry, false);
  Start* point = NthUnmarked(CollectedStarts(), start);
  // Both lookups are done before anything changes, so one bad position leaves connection and point
  // untouched.
  if (connection == nullptr || point == nullptr) return;
  // The mark and the connection must change together: the mark hides the point from the free list,
  // and the connection moves its line to the bindings.
  point->SetBound();
  connection->bound_element = point;
}

// Works like BindInput, on the output connections and the collected end points.
void Stub::BindOutput(int exit, int end_point) {
  if (binding_under_edit_ == nullptr) return;
  PluginConnection* connection = NthConnection(binding_under_edit_->OutConnections(), exit, false);
  Result* point = NthUnmarked(CollectedResults(), end_point);
  if (connection == nullptr || point == nullptr) return;
  point->SetBound();
  connection->bound_element = point;
}

void Stub::Unbind(int binding) {
  if (binding_under_edit_ == nullptr || binding < 1) return;
  Cltn<PluginConnection*>* in = binding_under_edit_->InConnections();
  int bound_inputs = 0;
  for (int i = 0; i < in->Size(); ++i)
    bound_inputs += in->GetAt(i)->bound_element != nullptr ? 1 : 0;
  PluginConnection* connection =
      binding <= bound_inputs
          ? NthConnection(in, binding, true)
          : NthConnection(binding_under_edit_->OutConnections(), binding - bound_inputs, true);
  if (connection == nullptr) return;
  // The mark has to be cleared while the connection still names the point.
  ClearMark(connection->bound_element);
  connection->bound_element = nullptr;
}

// Compares addresses only, so it can be asked about a pointer whose point may already be gone.
bool Stub::IsCollectedStart(Start* start) {
  for (Start* collected : CollectedStarts()) {
    if (collected == start) return true;
  }
  return false;
}

bool Stub::IsCollectedResult(Result* end_point) {
  for (Result* collected : CollectedResults()) {
    if (collected == end_point) return true;
  }
  return false;
}

// ---- Lookups

PluginBinding* Stub::BindingOf(Map* map) {
  // A binding may have no plug-in map, so a null argument is turned away here instead of matching
  // such a binding.
  if (map == nullptr) return nullptr;
  for (int i = 0; i < bindings_.Size(); ++i) {
    if (bindings_.GetAt(i)->Plugin() == map) return bindings_.GetAt(i);
  }
  return nullptr;
}

// Null when the map is not bound to this stub; otherwise the list is the binding's own, and
// changes to it change the binding.
Cltn<PluginConnection*>* Stub::InConnections(Map* map) {
  PluginBinding* binding = BindingOf(map);
  return binding != nullptr ? binding->InConnections() : nullptr;
}

Cltn<PluginConnection*>* Stub::OutConnections(Map* map) {
  PluginBinding* binding = BindingOf(map);
  return binding != nullptr ? binding->OutConnections() : nullptr;
}

// The entry is the hyperedge in front of the stub, and its primary target node is the input that
// the binding knows.
Start* Stub::BoundPluginStart(Hyperedge* entry, Map* map) {
  PluginBinding* binding = BindingOf(map);
  if (binding == nullptr || entry == nullptr) return nullptr;
  return binding->BoundStart(entry->PrimaryTargetNode());
}

// The exit is the hyperedge behind the stub, so its first source node is the output to look for.
// Null covers both an unknown output and one that is not bound.
Result* Stub::BoundPluginResult(Hyperedge* exit, Map* map) {
  Cltn<PluginConnection*>* out = OutConnections(map);
  if (out == nullptr || exit == nullptr) return nullptr;
  Node* output = FirstNode(exit->SourceNodes());
  for (int i = 0; i < out->Size(); ++i) {
    if (out->GetAt(i)->stub_node == output)
      return static_cast<Result*>(out->GetAt(i)->bound_element);
  }
  return nullptr;
}

// Looks at the first binding alone, whatever other plug-ins the stub has.
Start* Stub::DefaultPluginStart(Hyperedge* entry) {
  if (bindings_.IsEmpty() || entry == nullptr) return nullptr;
  PluginBinding* first = bindings_.FirstItem();
  Node* input = entry->PrimaryTargetNode();
  Cltn<PluginConnection*>* in = first->InConnections();
  for (int i = 0; i < in->Size(); ++i) {
    // A connection for this input settles the answer even when it is unbound, and the result is
    // then null. The search for a sole start point below is reached only when the input has no
    // connection in the binding.
    if (in->GetAt(i)->stub_node == input) return static_cast<Start*>(in->GetAt(i)->bound_element);
  }
  Map* map = first->Plugin();
  if (map == nullptr) return nullptr;
  Start* only = nullptr;
  Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    if (!IsOfType(edges->GetAt(i), kEdgeStart)) continue;
    // A second start point makes the choice ambiguous, so none is given.
    if (only != nullptr) return nullptr;
    only = static_cast<Start*>(edges->GetAt(i));
  }
  return only;
}

Hyperedge* Stub::BoundStubExit(Result* end_point, Map* map) {
  Cltn<PluginConnection*>* out = OutConnections(map);
  for (int i = 0; out != nullptr && i < out->Size(); ++i) {
    if (out->GetAt(i)->bound_element == end_point) return After(out->GetAt(i)->stub_node);
  }
  // An unbound end point still leads out when neither side leaves a choice: one output here and
  // one end point in the plug-in it leaves.
  if (target_nodes_.Size() > 1 || map == nullptr) return nullptr;
  int end_points = 0;
  Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
  for (int i = 0; i < edges->Size(); ++i)
    end_points += IsOfType(edges->GetAt(i), kEdgeResult) ? 1 : 0;
  // With no end point there is nothing to lead out from, and with two or more it is unclear which
  // one belongs to the output.
  if (end_points != 1) return nullptr;
  // A stub without outputs also gets here, and the helpers then yield null.
  return After(FirstNode(&target_nodes_));
}

// Gives the hyperedge next to the stub for a bound point: the one after the output for an end
// point, the one before the input for a start point. Unlike BoundStubExit, it does not fall back
// on a sole output when the point is unbound.
Hyperedge* Stub::BoundStubSegment(Hyperedge* point, Map* map) {
  if (point == nullptr) return nullptr;
  if (IsOfType(point, kEdgeResult)) {
    Cltn<PluginConnection*>* out = OutConnections(map);
    for (int i = 0; out != nullptr && i < out->Size(); ++i) {
      if (out->GetAt(i)->bound_element == point) return After(out->GetAt(i)->stub_node);
    }
    return nullptr;
  }
  Cltn<PluginConnection*>* in = InConnections(map);
  for (int i = 0; in != nullptr && i < in->Size(); ++i) {
    if (in->GetAt(i)->bound_element == point) return Before(in->GetAt(i)->stub_node);
  }
  return nullptr;
}

// Anything that is not a start point is looked for among the output connections.
bool Stub::IsPluginPointBound(Hyperedge* element, Map* map) {
  Cltn<PluginConnection*>* list =
      IsOfType(element, kEdgeStart) ? InConnections(map) : OutConnections(map);
  for (int i = 0; list != nullptr && i < list->Size(); ++i) {
    if (list->GetAt(i)->bound_element == element) return true;
  }
  return false;
}

bool Stub::IsEntryBound(Map* map, Hyperedge* entry) {
  return BoundPluginStart(entry, map) != nullptr;
}

// Clears the connection but not the mark on the point; the marks are worked out afresh by
// PrepareBindings. The search ends at the first match.
void Stub::UnbindPluginStart(Start* start, Map* map) {
  Cltn<PluginConnection*>* in = InConnections(map);
  for (int i = 0; in != nullptr && i < in->Size(); ++i) {
    if (in->GetAt(i)->bound_element != start) continue;
    in->GetAt(i)->bound_element = nullptr;
    return;
  }
}

// As with UnbindPluginStart, the connection is freed and the point's mark is left alone.
void Stub::UnbindPluginResult(Result* end_point, Map* map) {
  Cltn<PluginConnection*>* out = OutConnections(map);
  for (int i = 0; out != nullptr && i < out->Size(); ++i) {
    if (out->GetAt(i)->bound_element != end_point) continue;
    out->GetAt(i)->bound_element = nullptr;
    return;
  }
}

// ---- Design file

void Stub::SaveXMLDetails(FILE* file) {
  WriteIndentedXML(file, "<stub shared=\"", shared_ ? "yes" : "no", "\" type=\"",
                   type_ != kStaticStub ? "dynamic" : "static", "\" ");
  // The policy is an attribute, so it must be written before the opening tag is closed, and
  // escaped so that quotes in the text do not end the value.
  if (has_policy_) WriteXML(file, "selection-policy=\"", XmlEscaped(selection_policy_), "\" ");
  WriteXML(file, ">\n");
  IndentXML();

  // Entries and exits carry their node numbers, which no other node of the design has; a loaded
  // stub's nodes keep the numbers the file gave them.
  PrintNewXMLBlock(file, "stub-entry-list");
  for (int i = 0; i < source_nodes_.Size(); ++i) {
    Node* input = source_nodes_.GetAt(i);
    // The hyperedge id is that of the neighbour before the stub, and is written as h0 when there
    // is none.
    WriteIndentedXML(file, "<stub-entry hyperedge-id=\"h", NumberOf(Before(input)),
                     "\" stub-entry-id=\"si", input->Number(), "\" />\n");
  }
  PrintEndXMLBlock(file, "stub-entry-list");

  PrintNewXMLBlock(file, "stub-exit-list");
  for (int i = 0; i < target_nodes_.Size(); ++i) {
    Node* output = target_nodes_.GetAt(i);
    WriteIndentedXML(file, "<stub-exit hyperedge-id=\"h", NumberOf(After(output)),
                     "\" stub-exit-id=\"so", output->Number(), "\" />\n");
  }
  SaveServiceRequests(&service_requests_, file);
  PrintEndXMLBlock(file, "stub-exit-list");

  conditions_.SaveXML(file, "precondition", "postcondition");
  PrintEndXMLBlock(file, "stub");
}

// Writes one element for each binding whose map is part of the export. The points inside the
// plug-in are referred to by hyperedge number, the stub's side by node number, matching the ids
// written by SaveXMLDetails.
void Stub::SavePluginBindings(FILE* file) {
  for (int i = 0; i < bindings_.Size(); ++i) {
    PluginBinding* binding = bindings_.GetAt(i);
    Map* plugin = binding->Plugin();
    // An export leaves out the bindings of plug-in maps that stay behind.
    if (plugin == nullptr || IsMapExported(plugin) == 0) continue;
    WriteIndentedXML(file, "<plugin-binding parent-map-id=\"m", map_ != nullptr ? map_->Id() : 0,
                     "\" submap-id=\"m", plugin->Id(), "\" stub-id=\"h", number_, "\"");
    if (binding->Condition() != nullptr)
      WriteXML(file, " branch-condition=\"", XmlEscaped(binding->Condition()), "\"");
    WriteXML(file, " probability=\"", XmlFixed{binding->Probability()}, "\" >\n");
    IndentXML();

    if (!binding->InConnections()->IsEmpty()) {
      // The list element appears as soon as the binding has input connections. Unbound ones are
      // skipped, having no point whose number could be written, so the element may be empty.
      PrintNewXMLBlock(file, "in-connection-list");
      Cltn<PluginConnection*>* in = binding->InConnections();
      for (int k = 0; k < in->Size(); ++k) {
        PluginConnection* connection = in->GetAt(k);
        if (connection->bound_element == nullptr) continue;
        WriteIndentedXML(file, "<in-connection hyperedge-id=\"h",
                         connection->bound_element->Number(), "\" stub-entry-id=\"si",
                         connection->stub_node->Number(), "\" />\n");
      }
      PrintEndXMLBlock(file, "in-connection-list");
    }
    if (!binding->OutConnections()->IsEmpty()) {
      PrintNewXMLBlock(file, "out-connection-list");
      Cltn<PluginConnection*>* out = binding->OutConnections();
      for (int k = 0; k < out->Size(); ++k) {
        PluginConnection* connection = out->GetAt(k);
        if (connection->bound_element == nullptr) continue;
        WriteIndentedXML(file, "<out-connection hyperedge-id=\"h",
                         connection->bound_element->Number(), "\" stub-exit-id=\"so",
                         connection->stub_node->Number(), "\" />\n");
      }
      PrintEndXMLBlock(file, "out-connection-list");
    }
    PrintEndXMLBlock(file, "plugin-binding");
  }
}

void Stub::SaveEnforceBindings(FILE* file) {
  // The nodes of the pairs are followed below, so stale pairs must go first. If none remains, no
  // element is written.
  DropStaleContinuityPaths();
  if (path_bindings_.IsEmpty()) return;
  WriteIndentedXML(file, "<enforce-bindings stub-id=\"h", number_, "\" >\n");
  IndentXML();
  for (int i = 0; i < path_bindings_.Size(); ++i) {
    PathBinding* pair = path_bindings_.GetAt(i);
    WriteIndentedXML(file, "<path-binding stub-entry-id=\"si", NumberOf(Before(pair->input_node)),
                     "\" stub-exit-id=\"so", NumberOf(After(pair->output_node)), "\" />\n");
  }
  PrintEndXMLBlock(file, "enforce-bindings");
}

// ---- Report and performance data

std::string Stub::ReportDestination() const {
  // A stub that is in no map is named as if it were in a root map with an empty name and id 0.
  if (map_ == nullptr) return ReportStubDestination("", true, 0, name_, number_);
  return ReportStubDestination(map_->GetName(), map_->IsRootMap(), map_->Id(), name_, number_);
}

void Stub::GeneratePostScriptDescription(FILE* file) {
  const int size = gReportTextSize;
  std::fprintf(file, "%d rom (%s%s Stub - ) S\n", size, shared_ ? "Shared " : "",
               type_ != kStaticStub ? "Dynamic" : "Static");
  std::fprintf(file, "[/Dest /%s /DEST pdfmark\n", ReportDestination().c_str());
  // The name goes into a PostScript string, where an unescaped parenthesis or backslash would
  // spoil the rest of the output.
  std::fprintf(file, "%d bol (%s ) P\n", size, EscapePostScript(name_, kPostScriptString).c_str());
  if (HasDescription()) GeneratePostScriptDescriptionBlock(file);
  if (!conditions_.IsEmpty()) conditions_.GeneratePostScript(file);
  if (has_policy_ && HasText(selection_policy_)) {
    std::fprintf(file, "%d rom\n1 IN ID (Selection Policy ) P OD\n", size);
    std::fputs("2 IN ID\n", file);
    PrintTextLines(file, selection_policy_);
    std::fputs("OD\n", file);
  }
  // Also ensures that both nodes of the remaining pairs are found in the lists below, so the
  // heading is left out when nothing is left to print.
  DropStaleContinuityPaths();
  if (!path_bindings_.IsEmpty()) {
    std::fprintf(file, "%d rom\n1 IN ID (Enforce Bindings ) P OD 2 IN ID %d bol\n\n", size, size);
    for (int i = 0; i < path_bindings_.Size(); ++i) {
      PathBinding* pair = path_bindings_.GetAt(i);
      // Positions count from 1 in the stub's node lists: a pair of the second input and the first
      // output prints as IN2 <-> OUT1.
      std::fprintf(file, "(IN%d <-> OUT%d ) P\n", PositionOf(&source_nodes_, pair->input_node),
                   PositionOf(&target_nodes_, pair->output_node));
    }
    std::fputs("OD\n", file);
  }
  for (int i = 0; i < bindings_.Size(); ++i) bindings_.GetAt(i)->GeneratePostScript(file);
  std::fputs("L\n", file);
}

void Stub::SavePerformanceData(FILE* file) {
  // With fewer than two plug-ins there is no choice to weigh, so no probabilities are written.
  if (plugins_.Size() <= 1) return;
  std::fprintf(file, "\nStub\t\"%s\"\n", PerformanceText(name_).c_str());
  for (int i = 0; i < bindings_.Size(); ++i) {
    PluginBinding* binding = bindings_.GetAt(i);
    std::fprintf(
        file, "\"%s\"\n%s\n",
        PerformanceText(binding->Plugin() != nullptr ? binding->Plugin()->GetName() : "").c_str(),
        PerformanceNumber(binding->Probability()).c_str());
  }
}

// ---- Adding a stub on an empty point

namespace {

// The side of the coming stub that is being looked at: kBefore faces its input, kAfter its output.
enum class Side { kBefore, kAfter };

// Whether the stub about to take `point`'s place needs a new point of its own on that side rather
// than taking over the empty point there: it does when that point is another stub's. Right next
// to another stub, that stub first gets such a point, halfway between the two and numbered as
// `point` is.
bool NeedsPointOfItsOwn(Empty* point, Side side) {
  const bool before = side == Side::kBefore;
  Node* node = before ? FirstNode(point->SourceNodes()) : point->PrimaryTargetNode();
  Hyperedge* neighbour = before ? Before(node) : After(node);
  // The path gains a point and a node. On the input side, stub, node, point becomes stub, node,
  // own, joint, point; on the output side, point, node, stub becomes point, joint, own, node,
  // stub.
  if (IsOfType(neighbour, kEdgeStub)) {
    Empty* own = new Empty();
    // The node between the new point and the coming stub follows the new point on the input
    // side and the stub on the output side.
    Node* joint = new Node(before ? kNodeAfterEmpty : kNodeOrdinary);
    if (before) {
      own->AttachTarget(joint);
      own->AttachSource(node);
      point->ReplaceSource(node, joint);
      if (gDisplayManager != nullptr) gDisplayManager->PlaceBetween(own, neighbour, point);
    } else {
      own->AttachSource(joint);
      own->AttachTarget(node);
      point->ReplaceTarget(node, joint);
      if (gDisplayManager != nullptr) gDisplayManager->PlaceBetween(own, point, neighbour);
    }
    // The number on the point belongs to the neighbouring stub's connection. It moves to the new
    // point because the old one is about to be replaced.
    own->SetLabelNumber(point->LabelNumber());
    return true;
  }
  // Next to anything but a stub or an empty point, there is no point that another stub could
  // claim.
  if (!IsOfType(neighbour, kEdgeEmpty)) return false;
  // The neighbouring empty point is taken if a stub stands directly beyond it. It holds a single
  // number, so it cannot serve as the output of one stub and the input of the next.
  return IsOfType(before ? neighbour->PreviousEdge() : neighbour->NextEdge(), kEdgeStub);
}

}  // namespace

// Refuses a null point and one that leads to a connection node. Testing with execute false changes
// nothing.
Applicability AddStubAt(Empty* point, bool execute) {
  if (point == nullptr || point->HasTargetNodeOfType(kNodeConnection)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;

  // Both sides are examined, and extended where needed, while the point is still in the path,
  // because its neighbours are found through it. The stub is finished only after it has taken the
  // point's place and has its connections.
  Stub* stub = new Stub();
  const bool own_input = NeedsPointOfItsOwn(point, Side::kBefore);
  const bool own_output = NeedsPointOfItsOwn(point, Side::kAfter);
  point->ReplaceWith(stub, own_input, own_output);
  stub->FinishAddStub();
  return Applicability::kYes;
}
