/*
 * Checks the map that holds elements and nodes: registering, removing, purging, connecting by load
 * number and saving. Constructing an element or node registers it, so the tests just create and
 * join Probes and then compare the map's lists. Purging has two stages, a mark that moves an item
 * from the map's list to a numbered purge list and a flush that empties that list. Saving moves
 * the last element of each loop-back segment to the end of the element list, so that reading the
 * file back attaches a loop's main entry first.
 */
#include "paths/hypergraph.h"

#include <gtest/gtest.h>

#include <regex>

#include "path_probe.h"
#include "support/captured_file.h"

namespace {

using HypergraphTest = PathModelTest;

// Walks with the list's own cursor, so it must not be called from inside another walk over the
// same list. The result is a copy and stays as it is when the map changes.
std::vector<Hyperedge*> Edges(Hypergraph* graph) {
  std::vector<Hyperedge*> edges;
  for (graph->Edges()->Reset(); !graph->Edges()->IsDone(); graph->Edges()->Advance()) {
    edges.push_back(graph->Edges()->CurrentItem());
  }
  return edges;
}

TEST_F(HypergraphTest, NewElementsAndNodesRegisterAndNumberInOrder) {
  Probe* a = new Probe(kEdgeStart);
  Probe* b = new Probe(kEdgeResult);
  Node* node = Join(a, b);
  EXPECT_EQ(a->Number(), 0);
  EXPECT_EQ(b->Number(), 1);
  // Nodes have a counter of their own, so the first node is 0 although two elements were numbered
  // before it.
  EXPECT_EQ(node->Number(), 0);
  EXPECT_EQ(a->GetMap(), map_);
  EXPECT_EQ(Edges(Graph()), (std::vector<Hyperedge*>{a, b}));
  EXPECT_TRUE(Graph()->HasEdges());
  EXPECT_TRUE(Problems().empty());
}

TEST_F(HypergraphTest, RegisteringTwiceAndRemovingTwiceAreReported) {
  Probe* a = new Probe();
  Node* node = new Node(kNodeOrdinary);
  testing::internal::CaptureStderr();
  // The constructors have registered both already, so these calls are the second registration and
  // must leave the lists at one entry each.
  Graph()->RegisterEdge(a);
  Graph()->RegisterNode(node);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Edge already registered.\nError: Node already registered.\n");
  EXPECT_EQ(Graph()->Edges()->Size(), 1);
  EXPECT_EQ(Graph()->Nodes()->Size(), 1);

  // Removing takes the item off the list without deleting it, which is why the same pointers can
  // be passed again below.
  Graph()->RemoveEdge(a);
  Graph()->RemoveNode(node);
  testing::internal::CaptureStderr();
  Graph()->RemoveEdge(a);
  Graph()->RemoveNode(node);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: edge already removed.\nError: node already removed.\n");
}

TEST_F(HypergraphTest, MarkedNodeIsNoLongerRemovable) {
  Node* node = new Node(kNodeOrdinary);
  // The node leaves the map's list at the mark, not at the flush, so a removal in between no
  // longer finds it.
  Graph()->MarkNodeForPurge(node, 0);
  EXPECT_TRUE(Graph()->Nodes()->IsEmpty());
  testing::internal::CaptureStderr();
  Graph()->RemoveNode(node);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: node already removed.\n");
  EXPECT_EQ(Graph()->NodePurgeList()->Size(), 1);
  Graph()->FlushPurgeList(0);
  EXPECT_TRUE(Graph()->NodePurgeList()->IsEmpty());
}

TEST_F(HypergraphTest, MarkingTwiceChangesNothing) {
  Probe* a = new Probe();
  // The answer is 1 when the element is newly marked and 0 when it was marked before, so the purge
  // list holds it once.
  EXPECT_EQ(Graph()->MarkEdgeForPurge(a, 1), 1);
  EXPECT_EQ(Graph()->MarkEdgeForPurge(a, 1), 0);
  EXPECT_EQ(Graph()->EdgePurgeList(1)->Size(), 1);
  EXPECT_FALSE(Graph()->HasEdges());
  Graph()->FlushPurgeList(1);
  Graph()->FlushPurgeList(1);  // an empty list: nothing
  EXPECT_TRUE(Graph()->EdgePurgeList(1)->IsEmpty());
}

TEST_F(HypergraphTest, PurgingFromANodeToItselfDeletesOnlyThatNode) {
  std::vector<Probe*> chain = Chain(3);
  Node* middle_in = chain[1]->SourceNodes()->FirstItem();
  // The node is cut from both neighbours before the purge, so no element that stays on the map
  // still lists it.
  chain[0]->DetachTarget(middle_in);
  chain[1]->DetachSource(middle_in);
  Graph()->PurgePathSection(middle_in, middle_in);
  EXPECT_EQ(Graph()->Edges()->Size(), 3);
  // A chain of three has two nodes; the one between the second and third element is left.
  EXPECT_EQ(Graph()->Nodes()->Size(), 1);
}

TEST_F(HypergraphTest, PurgingASectionDeletesEverythingFromStartNodeToEndNode) {
  // start - a - fork(b, c) - join - d - end; purge from the node after a to the node before d.
  Probe* start = new Probe(kEdgeStart);
  Probe* a = new Probe();
  Probe* fork = new Probe(kEdgeOrFork);
  Probe* b = new Probe();
  Probe* c = new Probe();
  Probe* join = new Probe(kEdgeOrJoin);
  Probe* d = new Probe();
  Probe* end = new Probe(kEdgeResult);
  Join(start, a);
  Node* from = Join(a, fork);
  Join(fork, b);
  Join(fork, c);
  Join(b, join);
  Join(c, join);
  Node* to = Join(join, d);
  Join(d, end);
  // The section is cut off at both outer ends and the path closed by a new node before the purge,
  // so the purge finds no way out to the elements that stay.
  a->DetachTarget(from);
  d->DetachSource(to);
  Node* bridge = Join(a, d);
  (void)bridge;
  // Both branches lead to the join, so the purge meets it twice. A second removal would show only
  // as a warning.
  testing::internal::CaptureStderr();
  Graph()->PurgePathSection(from, to);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Edges(Graph()), (std::vector<Hyperedge*>{start, a, d, end}));
  // The nodes left are start to a, the bridge from a to d, and d to end.
  EXPECT_EQ(Graph()->Nodes()->Size(), 3);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

// A loop: main entry and exit first, then the loop-back segment exit -> e1 -> e2 -> e3 -> entry.
struct LoopShape {
  Probe* before;
  Probe* loop;
  Probe* after;
  // In path order from the loop's exit, so the last one leads back into the loop.
  std::vector<Probe*> back;
};

// Takes the joining step as a callable because this function is not a member of the fixture that
// provides Join.
LoopShape MakeLoop(PathModelTest* test, std::function<Node*(Hyperedge*, Hyperedge*, int)> join) {
  LoopShape shape;
  shape.before = new Probe(kEdgeStart);
  shape.loop = new Probe(kEdgeLoop);
  shape.after = new Probe(kEdgeResult);
  for (int i = 0; i < 3; ++i) shape.back.push_back(new Probe(kEdgeEmpty));
  // The order of these joins fixes the positions in the loop's lists: the main entry and exit come
  // first, the loop-back segment second.
  join(shape.before, shape.loop, kNodeOrdinary);
  join(shape.loop, shape.after, kNodeOrdinary);
  join(shape.loop, shape.back[0], kNodeOrdinary);
  join(shape.back[0], shape.back[1], kNodeAfterEmpty);
  join(shape.back[1], shape.back[2], kNodeAfterEmpty);
  join(shape.back[2], shape.loop, kNodeAfterEmpty);
  (void)test;
  return shape;
}

TEST_F(HypergraphTest, PurgingALoopTakesItsLoopBackSegment) {
  LoopShape shape =
      MakeLoop(this, [this](Hyperedge* a, Hyperedge* b, int t) { return Join(a, b, t); });
  Node* entry = shape.loop->SourceNodes()->FirstItem();
  Node* exit = shape.loop->TargetNodes()->FirstItem();
  // The main path has been rewired around the loop before.
  shape.before->DetachTarget(entry);
  shape.after->DetachSource(exit);
  Join(shape.before, shape.after);
  Graph()->PurgeLoopSection(entry, exit);
  EXPECT_EQ(Edges(Graph()), (std::vector<Hyperedge*>{shape.before, shape.after}));
  // Of seven nodes the six around the loop are gone: its entry, its exit and the four of the
  // loop-back segment. The one left joins the two outer elements.
  EXPECT_EQ(Graph()->Nodes()->Size(), 1);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

TEST_F(HypergraphTest, ConnectEdgesChoosesTheNodeTypeByTheElements) {
  struct Case {
    int source_type;
    int target_type;
    int node_type;
  };
  // A connection takes precedence over an empty source: an empty point leading to a Connect gets a
  // connection node, not the after-empty one.
  const Case cases[] = {
      {kEdgeConnect, kEdgeStart, kNodeTriggerInput},
      {kEdgeResult, kEdgeConnect, kNodeConnection},
      {kEdgeTimer, kEdgeAbort, kNodeConnection},
      {kEdgeEmpty, kEdgeResponsibility, kNodeAfterEmpty},
      {kEdgeEmpty, kEdgeConnect, kNodeConnection},
      {kEdgeStart, kEdgeEmpty, kNodeOrdinary},
      {kEdgeAbort, kEdgeEmpty, kNodeOrdinary},
  };
  // Each row uses two fresh numbers, 100 and 101, then 102 and 103, so a lookup can't find an
  // element of an earlier row.
  int load = 100;
  for (const Case& c : cases) {
    Probe* source = new Probe(c.source_type, load);
    Probe* target = new Probe(c.target_type, load + 1);
    Graph()->ConnectEdges(load, load + 1);
    ASSERT_EQ(source->TargetCount(), 1);
    Node* node = source->TargetNodes()->FirstItem();
    EXPECT_EQ(node->Type(), c.node_type) << source->EdgeName() << " to " << target->EdgeName();
    EXPECT_EQ(node->PreviousEdge(), source);
    EXPECT_EQ(node->NextEdge(), target);
    EXPECT_EQ(target->SourceNodes()->FirstItem(), node);
    load += 2;
  }
}

TEST_F(HypergraphTest, ConnectEdgesWithAnUnknownNumberChangesNothing) {
  new Probe(kEdgeEmpty, 4);
  testing::internal::CaptureStderr();
  Graph()->ConnectEdges(4, 9);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: connection from h4 to h9 names a missing hyperedge.\n");
  // Element 4 exists and 9 does not. No node may be left behind for the half that was found.
  EXPECT_TRUE(Graph()->Nodes()->IsEmpty());
  EXPECT_EQ(Graph()->FindEdgeByLoadNumber(9), nullptr);
}

// A lookup by load number answers alike whether the map keeps its elements by number, as while a
// file is read, or walks its list: numbers out of order, one number carried twice (the first
// registered is found), elements removed after a lookup and before one.
TEST_F(HypergraphTest, LoadNumbersFindTheFirstElementRegisteredWithTheNumber) {
  for (const bool keep : {true, false}) {
    Graph()->KeepLoadNumbers(keep);
    // Elements of the first round stay on the map during the second, so the rounds use separate
    // ranges, such as 1030 and 2030.
    const int base = keep ? 1000 : 2000;
    Hypergraph* graph = Graph();
    auto find = [graph, base](int number) { return graph->FindEdgeByLoadNumber(base + number); };
    Probe* thirty = new Probe(kEdgeEmpty, base + 30);
    Probe* ten = new Probe(kEdgeEmpty, base + 10);
    EXPECT_EQ(find(10), ten);
    // Registered after a lookup has been made, with a number between the two known ones. The next
    // lookups must still see it.
    Probe* twenty = new Probe(kEdgeEmpty, base + 20);
    Probe* second_ten = new Probe(kEdgeEmpty, base + 10);
    Probe* five = new Probe(kEdgeEmpty, base + 5);
    EXPECT_EQ(find(5), five);
    EXPECT_EQ(find(10), ten);
    EXPECT_EQ(find(20), twenty);
    EXPECT_EQ(find(30), thirty);
    EXPECT_EQ(find(7), nullptr);
    Graph()->RemoveEdge(ten);
    // With the first holder of the number gone, the next one registered with it is found.
    EXPECT_EQ(find(10), second_ten);
    // Removed before any lookup has asked for it, so a number noted at registration must not bring
    // it back.
    Graph()->RemoveEdge(new Probe(kEdgeEmpty, base + 40));
    EXPECT_EQ(find(40), nullptr);
    // Marking for purge takes an element out of the lookup just as removal does.
    Graph()->MarkEdgeForPurge(twenty, 0);
    Graph()->FlushPurgeList(0);
    EXPECT_EQ(find(20), nullptr);
    // Done reading: the same answers from the list.
    Graph()->KeepLoadNumbers(false);
    EXPECT_EQ(find(10), second_ten);
    EXPECT_EQ(find(30), thirty);
  }
}

// The connections of a saved map, in file order, as (source, target) numbers.
std::vector<std::pair<int, int>> Connections(const std::string& text) {
  std::vector<std::pair<int, int>> connections;
  const std::regex source("source-hyperedge=\"h([0-9]+)\"");
  // The pattern starts at the reference element's name, because the elements' own lines also carry
  // a hyperedge-id and must not count as targets.
  const std::regex target("hyperedge-ref hyperedge-id=\"h([0-9]+)\"");
  // Holds the source last read, which applies to the references that follow it. Source h0 followed
  // by references to h2 and h1 gives (0, 2) and (0, 1).
  int current = -1;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line break runs to the end of the text, and the step past it then ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    std::smatch match;
    if (std::regex_search(line, match, source)) current = std::stoi(match[1]);
    if (std::regex_search(line, match, target))
      connections.emplace_back(current, std::stoi(match[1]));
    start = end + 1;
  }
  return connections;
}

TEST_F(HypergraphTest, SavedLoopIsReadBackWithItsMainEntryFirst) {
  // Build the loop so that the loop-back segment is registered before the path into the loop:
  // without reordering, its connection into the loop would come first in the file.
  LoopShape shape;
  shape.back = {new Probe(kEdgeEmpty), new Probe(kEdgeEmpty), new Probe(kEdgeEmpty)};
  shape.loop = new Probe(kEdgeLoop);
  shape.before = new Probe(kEdgeStart);
  shape.after = new Probe(kEdgeResult);
  Join(shape.before, shape.loop);
  Join(shape.loop, shape.after);
  Join(shape.loop, shape.back[0]);
  Join(shape.back[0], shape.back[1], kNodeAfterEmpty);
  Join(shape.back[1], shape.back[2], kNodeAfterEmpty);
  Join(shape.back[2], shape.loop, kNodeAfterEmpty);

  ResetXMLIndentation();
  CapturedFile first;
  Graph()->SaveXML(first.get());
  CapturedFile second;
  Graph()->SaveXML(second.get());
  // The first save has already reordered the list, and a second one must not change it again.
  EXPECT_EQ(first.Text(), second.Text());
  EXPECT_EQ(Edges(Graph()).back(), shape.back[2]);

  // Read the connections back into copies numbered as the file numbers them.
  std::map<int, Probe*> copies;
  // Each copy registers itself on the same map during this loop. That is harmless because Edges()
  // returned a separate vector. The added 1000 gives the copies load numbers that ConnectEdges can
  // look up.
  for (Hyperedge* edge : Edges(Graph())) {
    copies[edge->Number()] = new Probe(edge->EdgeType(), edge->Number() + 1000);
  }
  for (const auto& [source, target] : Connections(first.Text()))
    Graph()->ConnectEdges(source + 1000, target + 1000);
  Probe* loop_copy = copies[shape.loop->Number()];
  ASSERT_EQ(loop_copy->SourceCount(), 2);
  // Connections are attached in file order, so the main entry is first only because its line was
  // written before the one of the loop-back segment.
  EXPECT_EQ(loop_copy->SourceNodes()->Get(1)->PreviousEdge(), copies[shape.before->Number()]);
  EXPECT_EQ(loop_copy->SourceNodes()->Get(2)->PreviousEdge(), copies[shape.back[2]->Number()]);
  EXPECT_EQ(loop_copy->TargetNodes()->Get(1)->NextEdge(), copies[shape.after->Number()]);
}

TEST_F(HypergraphTest, SaveWritesElementsThenConnections) {
  std::vector<Probe*> chain = Chain(2);
  chain[0]->name = "go";
  ResetXMLIndentation();
  CapturedFile file;
  Graph()->SaveXML(file.get());
  EXPECT_EQ(file.Text(),
            "<hyperedge hyperedge-id=\"h0\" hyperedge-name=\"go\" >\n"
            "   <probe />\n"
            "</hyperedge>\n"
            "\n"
            "<hyperedge hyperedge-id=\"h1\" >\n"
            "   <probe />\n"
            "</hyperedge>\n"
            "\n"
            "<hyperedge-connection source-hyperedge=\"h0\" >\n"
            "   <hyperedge-ref hyperedge-id=\"h1\" />\n"
            "</hyperedge-connection>\n");
}

// Loops beyond any fixed count are all reordered.
TEST_F(HypergraphTest, ManyLoopsAreAllReordered) {
  std::vector<Probe*> ends;
  for (int i = 0; i < 120; ++i) {
    LoopShape shape =
        MakeLoop(this, [this](Hyperedge* a, Hyperedge* b, int t) { return Join(a, b, t); });
    ends.push_back(shape.back[2]);
  }
  CapturedFile file;
  Graph()->SaveXML(file.get());
  std::vector<Hyperedge*> edges = Edges(Graph());
  // The moved elements stand at the end in the order in which their loops were made.
  std::vector<Hyperedge*> tail(edges.end() - 120, edges.end());
  EXPECT_EQ(tail, std::vector<Hyperedge*>(ends.begin(), ends.end()));
}

TEST_F(HypergraphTest, DestroyingTheMapDeletesEverything) {
  Chain(5);
  // These two wait on different purge lists and are never flushed, so destroying the map has to
  // delete them along with the registered chain.
  Graph()->MarkNodeForPurge(new Node(kNodeOrdinary), 1);
  Graph()->MarkEdgeForPurge(new Probe(), 0);
  delete map_;  // leak and double-free checks do the rest
  // Cleared so that the fixture is not left with a pointer to the deleted map.
  map_ = nullptr;
}

TEST(NodeTest, NumbersRestartAfterReset) {
  Hypergraph graph;
  // A new node registers with the manager's current map, so the local one has to be set before the
  // first node is made.
  TransformationManager::Instance()->SetHypergraph(&graph);
  Node* first = new Node(kNodeConnection);
  Node* second = new Node(kNodeOrdinary);
  // Compared with each other and not with 0, because the counter has not been reset yet at this
  // point.
  EXPECT_EQ(second->Number(), first->Number() + 1);
  EXPECT_EQ(first->Type(), kNodeConnection);
  EXPECT_EQ(first->NextEdge(), nullptr);
  EXPECT_EQ(first->TraversalMark(), 0);
  Node::ResetCounter();
  EXPECT_EQ((new Node(kNodeOrdinary))->Number(), 0);
  EXPECT_EQ(graph.Nodes()->Size(), 3);
  // Unset before the local map goes out of scope, or the manager would keep a dangling pointer.
  TransformationManager::Instance()->SetHypergraph(nullptr);
}

}  // namespace
