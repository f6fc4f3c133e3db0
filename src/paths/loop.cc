#include "paths/loop.h"

#include <string>

#include "collections/text_encoding.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/performance_text.h"
#include "display/loop_figure.h"
#include "display/path.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/empty_bridge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "seam/msc_generator.h"
#include "seam/prompts.h"

namespace {

// The inline-expression operator of a loop in an MSC.
constexpr int kLoopInlineOperator = 2;

// Entry points reported by EntryPoint.
constexpr int kMainEntry = 1;
constexpr int kLoopBackEntry = 3;

// Nodes are listed from 1; null when the list is shorter.
Node* NodeAt(Cltn<Node*>* nodes, int position) {
  return nodes->Size() >= position ? nodes->Get(position) : nullptr;
}

}  // namespace

Loop::Loop() { figure_ = new LoopFigure(this, nullptr); }

Loop::Loop(int load_number, const char* name, float x, float y, const char* description,
           const char* orientation, const char* loop_count) {
  load_number_ = load_number;
  figure_ = new LoopFigure(this, orientation);
  figure_->SetPosition(x, y, true, true, true, true);
  if (description != nullptr) description_ = description;
  CopyBounded<kMaxNameLength>(name_, name);
  CopyBounded<kMaxLoopCountLength>(loop_count_, loop_count != nullptr ? loop_count : "1");
}

Loop::~Loop() = default;

// ---- Texts

void Loop::SetLoopCount(const char* text) { CopyBounded<kMaxLoopCountLength>(loop_count_, text); }

void Loop::SetName(const char* name) { CopyBounded<kMaxNameLength>(name_, name); }

// ---- Nodes and neighbours

Node* Loop::MainEntry() { return NodeAt(&source_nodes_, 1); }
Node* Loop::LoopBackEntry() { return NodeAt(&source_nodes_, 2); }
Node* Loop::MainExit() { return NodeAt(&target_nodes_, 1); }
Node* Loop::LoopBackExit() { return NodeAt(&target_nodes_, 2); }

int Loop::EntryPoint(Hyperedge* previous) {
  Node* entry = MainEntry();
  if (previous == nullptr || entry == nullptr) return kLoopBackEntry;
  return previous->PrimaryTargetNode() == entry ? kMainEntry : kLoopBackEntry;
}

Path* Loop::LoopBackPath() {
  Node* exit = LoopBackExit();
  Hyperedge* first = exit != nullptr ? exit->NextEdge() : nullptr;
  return first != nullptr ? first->GetPath() : nullptr;
}

// ---- Transformations

Applicability Loop::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kEditLoopCharacteristics:
      if (execute) EditCharacteristics(true);
      return Applicability::kYes;
    case Transformation::kRotate:
      if (execute) static_cast<LoopFigure*>(figure_)->ChooseOrientation();
      return Applicability::kYes;
    case Transformation::kDeleteLoop:
      return DeleteLoop(execute);
    default:
      return Applicability::kNo;
  }
}

Applicability Loop::EditCharacteristics(bool execute) {
  if (!execute) return Applicability::kYes;
  std::string name;
  std::string count;
  if (PromptTwoFields("Edit Loop Characteristics", "Loop Name", "Loop Count", name_, loop_count_,
                      name, count, kMaxNameLength, kMaxLoopCountLength)) {
    SetName(name.c_str());
    SetLoopCount(count.c_str());
  }
  return Applicability::kYes;
}

int Loop::Edit() { return ChangedFlag(EditCharacteristics(true)); }

int Loop::Delete() {
  if (DeleteLoop(false) != Applicability::kYes) return 0;
  return ChangedFlag(DeleteLoop(true));
}

void Loop::Install() {
  DisplayManager* display = gDisplayManager;
  if (display != nullptr) display->StartNewPath();

  Node* loop_back_exit = new Node(kNodeOrdinary);
  Node* first_link = new Node(kNodeAfterEmpty);
  Node* second_link = new Node(kNodeAfterEmpty);
  Node* loop_back_entry = new Node(kNodeAfterEmpty);

  Empty* first = new Empty();
  Empty* middle = new Empty();
  Empty* last = new Empty();

  AttachTarget(loop_back_exit);
  first->AttachSource(loop_back_exit);
  first->AttachTarget(first_link);
  middle->AttachSource(first_link);
  middle->AttachTarget(second_link);
  last->AttachSource(second_link);
  last->AttachTarget(loop_back_entry);
  AttachSource(loop_back_entry);

  Path* loop_back = first->GetPath();
  if (loop_back != nullptr) {
    loop_back->SetStartEdge(this);
    loop_back->SetEndEdge(this);
  }
  // The arrow marks the way round the loop-back segment.
  middle->Perform(Transformation::kAddDirectionArrow, true);
  if (display != nullptr) display->AddLoopGeometry(this, last, first);
}

Applicability Loop::DeleteLoop(bool execute) {
  // Executed only where the test allows it: the purge would take whatever the segment holds.
  if (!LoopBackHoldsOnlyEmptyPoints()) return Applicability::kNo;
  if (!execute) return Applicability::kYes;

  Node* main_entry = MainEntry();
  Node* main_exit = MainExit();
  if (main_entry == nullptr || main_exit == nullptr) return Applicability::kNo;
  Hyperedge* previous = main_entry->PreviousEdge();
  Hyperedge* next = main_exit->NextEdge();
  if (previous == nullptr || next == nullptr) return Applicability::kNo;
  Node* loop_back_exit = LoopBackExit();
  Node* loop_back_entry = LoopBackEntry();
  Hyperedge* loop_back_first = loop_back_exit != nullptr ? loop_back_exit->NextEdge() : nullptr;
  Hyperedge* loop_back_last =
      loop_back_entry != nullptr ? loop_back_entry->PreviousEdge() : nullptr;

  DisplayManager* display = gDisplayManager;
  if (display != nullptr) {
    display->DeletePathStartFigure(next);
    display->DeletePathEndFigure(previous);
    display->DeletePathStartFigure(loop_back_first);
    display->DeletePathEndFigure(loop_back_last);
    display->MergePaths(previous, next);
  }
  // Merging may have released the label that was current; the point takes the joined path's.
  if (PathLabel* label = previous->GetPathLabel()) gCurrentPathLabel = label;

  Empty* point = BridgeWithEmpty(main_entry, main_exit);
  if (display != nullptr) display->PlaceEmptyAtFork(point, this, next);

  // Takes this loop with it.
  Hypergraph* graph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  if (graph != nullptr) graph->PurgeLoopSection(main_entry, main_exit);
  if (display != nullptr) display->SetActiveFigure(nullptr);
  return Applicability::kYes;
}

bool Loop::LoopBackHoldsOnlyEmptyPoints() {
  // A point that triggers a waiting place would leave its connection hanging when the segment
  // is purged: such a segment does not count as plain points.
  auto plain = [](Hyperedge* element) {
    return IsOfType(element, kEdgeEmpty) && !element->HasTargetNodeOfType(kNodeConnection);
  };
  Node* loop_back_entry = LoopBackEntry();
  Hyperedge* element = loop_back_entry != nullptr ? loop_back_entry->PreviousEdge() : nullptr;
  while (plain(element)) element = element->PreviousEdge();
  if (element == this) return true;
  if (!IsOfType(element, kEdgeStart)) return false;

  // The segment was cut: the piece that leaves the loop must end at an end point.
  Node* loop_back_exit = LoopBackExit();
  element = loop_back_exit != nullptr ? loop_back_exit->NextEdge() : nullptr;
  while (plain(element)) element = element->NextEdge();
  return IsOfType(element, kEdgeResult) && !element->HasTargetNodeOfType(kNodeConnection);
}

bool Loop::ReplacePath(Path* new_path, Path*, PathLabel*, int direction) {
  if (new_path == nullptr) return false;
  // The loop's figure lies on no path: what moves is its mark at the end of the path walked.
  // A walk that starts at the loop (a split right behind it) finds some other element's figure
  // there, which is not the loop's to move.
  Figure* end = direction == kWalkForward ? new_path->LastFigure() : new_path->FirstFigure();
  auto* mark = dynamic_cast<LoopNullFigure*>(end);
  if (mark != nullptr && mark->Parent() == figure_) mark->SetPath(new_path, true);
  return false;
}

int Loop::SearchForStart(int direction) {
  Node* main_entry = MainEntry();
  if (direction == kSearchForward || direction == kSearchBoth) {
    // Reached from inside the loop-back segment: the path goes on round the loop.
    if (gSearchEntryNode != main_entry) return 2;
    Node* exit = MainExit();
    Hyperedge* next = exit != nullptr ? exit->NextEdge() : nullptr;
    if (next != nullptr) {
      gSearchEntryNode = exit;
      if (next->SearchForStart(kSearchForward) == 2) return 2;
    }
  }
  if (direction == kSearchBackward || direction == kSearchBoth) {
    Hyperedge* previous = main_entry != nullptr ? main_entry->PreviousEdge() : nullptr;
    if (previous != nullptr) {
      gSearchEntryNode = main_entry;
      if (previous->SearchForStart(kSearchBackward) == 2) return 2;
    }
  }
  return 0;
}

// ---- Writers

void Loop::SaveXMLDetails(FILE* file) {
  // The exit condition is written even when blank: a loop read without it counts "1".
  WriteIndentedXML(file, "<loop orientation=\"",
                   static_cast<LoopFigure*>(figure_)->OrientationName(), "\" exit-condition=\"",
                   XmlEscaped(loop_count_), "\" />\n");
}

void Loop::SavePerformanceData(FILE* file) {
  std::fprintf(file, "Loop\t\"%s\"\n", PerformanceText(name_).c_str());
  std::fprintf(file, "loop count\t%s\n", PerformanceText(loop_count_).c_str());
  std::fflush(file);
}

bool Loop::HasReportContent() { return HasDescription() || HasText(loop_count_); }

void Loop::GeneratePostScriptDescription(FILE* file) {
  const bool described = HasDescription();
  const bool counted = HasText(loop_count_);
  if (!described && !counted) return;
  std::fprintf(file, "%d rom (Loop - ) S\n%d bol (%s ) P\n", gReportTextSize, gReportTextSize,
               EscapePostScript(name_, kPostScriptString).c_str());
  if (described) GeneratePostScriptDescriptionBlock(file);
  if (!counted) return;
  std::fprintf(file, "1 IN ID %d rom (Loop Count ) P OD\n", gReportTextSize);
  std::fputs("2 IN ID\n", file);
  PrintParagraph(file, loop_count_, 0);
  std::fputs("OD\n", file);
}

// ---- Traversals (the body runs once; the loop count plays no part)

Hyperedge* Loop::ScanMSC(int /*mode*/) {
  Node* exit = EntryPoint(MscGenerator::Instance()->PreviousEdge()) == kMainEntry ? LoopBackExit()
                                                                                  : MainExit();
  return exit != nullptr ? exit->NextEdge() : nullptr;
}

Hyperedge* Loop::GenerateMSC(int pass) {
  MscGenerator* msc = MscGenerator::Instance();
  const bool writing = pass == 0;
  if (EntryPoint(msc->PreviousEdge()) == kMainEntry) {
    msc->ChangeInstance(figure_->GetContainingComponent(), pass);
    if (writing) msc->BeginInlineExpression(kLoopInlineOperator);
    Node* exit = LoopBackExit();
    return exit != nullptr ? exit->NextEdge() : nullptr;
  }
  if (writing) msc->EndInlineExpression(kLoopInlineOperator);
  Node* exit = MainExit();
  return exit != nullptr ? exit->NextEdge() : nullptr;
}

// ---- Adding a loop to a path

Applicability AddLoopAt(Empty* empty, bool execute) {
  if (empty == nullptr || empty->HasTargetNodeOfType(kNodeConnection)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;
  Loop* loop = new Loop();
  empty->ReplaceWith(loop, false, false);
  loop->Install();
  return Applicability::kYes;
}
