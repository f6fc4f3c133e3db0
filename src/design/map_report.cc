// Map: which sections of the printed report a map has, and writing them.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "design/component.h"
#include "design/component_reference.h"
#include "design/goal_list.h"
#include "design/map.h"
#include "design/report_links.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "output/report_text.h"
#include "paths/goal_tag.h"
#include "paths/hypergraph.h"
#include "paths/responsibility_reference.h"
#include "paths/stub.h"

namespace {

// The section flags in the map's memory order, with their titles.
enum Section {
  kDescription = 0,
  kResponsibilities,
  kComponentStructure,
  kMapElements,
  kGoals,
  kStubs,
  kParentListing,
  // Has to stay last, as it sizes the flag and title arrays. A new section also needs its title at
  // the same position and a place in kWrittenOrder; without the latter it would be counted but not
  // written.
  kSectionCount
};

const char* const kSectionTitles[kSectionCount] = {
    "Map Description", "Responsibilities",  "Component Structure", "Map Elements", "Goals",
    "Stubs",           "Parent Map Listing"};

// The order the sections are written in.
constexpr Section kWrittenOrder[] = {kDescription, kParentListing, kResponsibilities,  kMapElements,
                                     kGoals,       kStubs,         kComponentStructure};

// The passes of "Map Elements", each in the order of the map's hypergraph.
const std::vector<std::vector<int>>& ElementPasses() {
  // Kinds that share a pass are mixed as the hypergraph lists them: a waiting place listed before
  // a timer is described before it, though both follow all the start points.
  static const std::vector<std::vector<int>> passes = {
      {kEdgeStart},
      {kEdgeTimer, kEdgeWait},
      {kEdgeResult},
      {kEdgeOrFork, kEdgeOrJoin, kEdgeSynchronization, kEdgeTimestamp, kEdgeEmpty, kEdgeLoop}};
  return passes;
}

// The test is a plain function pointer, so the lambdas given to it cannot capture anything. An
// empty list gives false.
bool AnyEdge(Cltn<Hyperedge*>* edges, bool (*test)(Hyperedge*)) {
  for (int i = 0; i < edges->Size(); ++i) {
    if (test(edges->GetAt(i))) return true;
  }
  return false;
}

// The report entries of the elements of those types, in the hypergraph's order.
void DescribeEdgesOfTypes(Cltn<Hyperedge*>* edges, const std::vector<int>& types, FILE* file) {
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (std::find(types.begin(), types.end(), element->EdgeType()) != types.end())
      element->GeneratePostScriptDescription(file);
  }
}

// The first reference of each responsibility of the map, ordered by the responsibility's name
// without regard to case (the earlier reference first among equal names).
std::vector<ResponsibilityReference*> ReferencesByResponsibilityName(
    Cltn<ResponsibilityReference*>* references) {
  std::vector<ResponsibilityReference*> chosen;
  std::unordered_set<const Responsibility*> seen;
  for (int i = 0; i < references->Size(); ++i) {
    ResponsibilityReference* reference = references->GetAt(i);
    const Responsibility* responsibility = reference->GetResponsibility();
    // Duplicates are dropped by pointer, so two responsibilities with the same name both stay.
    // Skipping null here also lets the comparison below use GetResponsibility without a test.
    // References to Send, ack and Send again, the same responsibility, leave Send and ack, which
    // sort to ack, Send.
    if (responsibility != nullptr && seen.insert(responsibility).second)
      chosen.push_back(reference);
  }
  std::stable_sort(
      chosen.begin(), chosen.end(), [](ResponsibilityReference* a, ResponsibilityReference* b) {
        return strcasecmp(a->GetResponsibility()->Name(), b->GetResponsibility()->Name()) < 0;
      });
  return chosen;
}

}  // namespace

// Decides which sections have something to show and stores that in report_sections_, which
// PrintReport reads, so this has to run first. A section needs both its report option and matching
// content, and the number of chosen sections is returned.
int Map::SelectReportSections() {
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  bool flags[kSectionCount] = {};
  flags[kDescription] = gReportOptions[kReportMapDescriptions] && HasText(GetDescription());
  flags[kResponsibilities] =
      gReportOptions[kReportResponsibilities] && !responsibility_references_->IsEmpty();
  // The option is tested first, so the elements are not walked for a section that is turned off.
  flags[kMapElements] = gReportOptions[kReportPathElements] &&
                        AnyEdge(edges, [](Hyperedge* e) { return e->HasReportContent(); });
  flags[kGoals] = gReportOptions[kReportGoals] && AnyEdge(edges, [](Hyperedge* e) {
                    return e->EdgeType() == kEdgeGoalTag && static_cast<GoalTag*>(e)->HasGoal();
                  });
  flags[kStubs] = gReportOptions[kReportStubDescriptions] &&
                  AnyEdge(edges, [](Hyperedge* e) { return e->EdgeType() == kEdgeStub; });
  if (gReportOptions[kReportComponentDescriptions]) {
    // One component with a description is enough, so the loop stops as soon as the flag is set.
    for (int i = 0; i < component_references_->Size() && !flags[kComponentStructure]; ++i) {
      const Component* component = component_references_->GetAt(i)->ReferencedComponent();
      flags[kComponentStructure] = component != nullptr && HasText(component->Description());
    }
  }
  flags[kParentListing] = gReportOptions[kReportParentMapListing] && IsPluginMap();

  int count = 0;
  for (int section = 0; section < kSectionCount; ++section) {
    report_sections_[section] = flags[section] ? 1 : 0;
    count += flags[section] ? 1 : 0;
  }
  return count;
}

void Map::PrintReport(FILE* file) {
  // The map is marked visited even when none of its sections is chosen.
  SetVisited();
  const int size = gReportTextSize;
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (const Section section : kWrittenOrder) {
    if (!report_sections_[section]) continue;
    PrintSectionHeading(file, kSectionTitles[section]);
    // The title goes into a PostScript string as it stands, so the entries of kSectionTitles must
    // not contain backslashes or unbalanced parentheses.
    std::fprintf(file, "[/Title(%s) /OUT pdfmark\n", kSectionTitles[section]);
    switch (section) {
      case kDescription:
        // The names rom, bol, S and P are not built-in PostScript operators, so the output before
        // this point has to define them.
        std::fprintf(file, "%d rom\n", size);
        PrintParagraph(file, GetDescription(), 36);
        break;
      case kParentListing:
        for (int i = 0; i < parent_stubs_->Size(); ++i) {
          Stub* stub = parent_stubs_->GetAt(i);
          Map* parent = stub->GetMap();
          // A stub without a map counts as not root, so its line says Plugin, and an empty string
          // is printed where the link would be.
          const bool root = parent != nullptr && parent->IsRootMap();
          std::fprintf(file, "%d rom (%s Map -  ) S %d bol\n", size, root ? "Root" : "Plugin",
                       size);
          if (parent != nullptr) {
            PrintMapLink(file, parent);
          } else {
            std::fputs("( ) S\n", file);
          }
          // Stub names are free text, so they are escaped: a parenthesis or backslash could
          // otherwise end the string early or change it.
          std::fprintf(file, "%d rom (  Stub -  ) S %d bol(%s ) P\n", size, size,
                       EscapePostScript(stub->GetName(), kPostScriptString).c_str());
        }
        break;
      case kResponsibilities:
        // Marks left from an earlier use are cleared before this map's entries are written.
        ResponsibilityManager::Instance()->ClearMarks();
        for (ResponsibilityReference* reference :
             ReferencesByResponsibilityName(responsibility_references_))
          reference->GeneratePostScriptDescription(file);
        break;
      case kMapElements:
        for (const std::vector<int>& pass : ElementPasses())
          DescribeEdgesOfTypes(edges, pass, file);
        break;
      case kGoals:
        // Clears the flags that SaveGoalsXML also resets, so goals written elsewhere start afresh
        // in this section.
        GoalList::Instance()->ClearWrittenFlags();
        DescribeEdgesOfTypes(edges, {kEdgeGoalTag}, file);
        break;
      case kStubs:
        DescribeEdgesOfTypes(edges, {kEdgeStub}, file);
        break;
      case kComponentStructure:
        // Unlike the responsibilities, the references are neither sorted nor reduced to one for
        // each component.
        for (int i = 0; i < component_references_->Size(); ++i)
          component_references_->GetAt(i)->GeneratePostScript(file);
        break;
      default:
        break;
    }
  }
}
