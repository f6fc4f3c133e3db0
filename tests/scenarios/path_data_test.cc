// How the scenario file writes the scenario graph: the step and condition elements with their
// attributes, and a split written as a "par" of one "seq" per branch up to the branches' join.
#include "paths/path_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "scenarios/path_data_xml.h"

namespace {

// What SaveGraphChain writes from `first` on.
std::string Written(Path_data* first) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* file = open_memstream(&buffer, &size);
  WrittenNodes written;
  SaveGraphChain(file, first, nullptr, &written);
  std::fclose(file);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

class PathDataTest : public ::testing::Test {
 protected:
  template <class Node, class... Arguments>
  Node* Make(Arguments... arguments) {
    nodes_.push_back(std::make_unique<Node>(arguments...));
    return static_cast<Node*>(nodes_.back().get());
  }

  std::vector<std::unique_ptr<Path_data>> nodes_;
};

TEST_F(PathDataTest, StepsAndConditionsWriteTheirAttributesEscapedOnce) {
  auto* go = new BooleanVariable("go", false);
  auto* fast = new BooleanVariable("fast", false);
  const std::string stored =
      "bv" + std::to_string(go->Id()) + " & !bv" + std::to_string(fast->Id());
  const struct {
    Path_data* node;
    const char* element;
  } cases[] = {
      {Make<Action>(3, "", kActionStart), "<do hyperedge-id=\"3\" type=\"Start\" />\n"},
      {Make<Action>(4, "a<b & \"c\"", kActionResp),
       "<do hyperedge-id=\"4\" name=\"a&lt;b &amp; &quot;c&quot;\" type=\"Resp\" />\n"},
      {Make<Conditions>(5, "x&y", stored.c_str()),
       "<condition hyperedge-id=\"5\" label=\"x&amp;y\" expression =\"go &amp; !fast\" />\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Written(c.node), c.element);

  auto* in_component = Make<Action>(6, "serve", kActionTimerReset);
  in_component->SetComponentName("Data Base");
  in_component->SetComponentId(7);
  in_component->SetComponentRole("  ");  // a blank role is none
  EXPECT_EQ(Written(in_component),
            "<do hyperedge-id=\"6\" name=\"serve\" type=\"Timer_Reset\" component-name = \"Data "
            "Base\" component-id= \"7\" component-role= \"\" />\n");
  in_component->SetComponentRole("main");
  EXPECT_NE(Written(in_component).find("component-role= \"main\" "), std::string::npos);

  // Fork and waiting-place nodes carry a split or a merge and write no step of their own.
  EXPECT_EQ(Written(Make<Action>(0, "Addition", kActionFork)), "");
  EXPECT_EQ(Written(Make<Action>(8, "waiting_place", kActionWaitingPlace)), "");
  BooleanVariable::DeleteAll();
}

TEST_F(PathDataTest, ASplitIsWrittenAsParallelSequencesUpToTheirJoin) {
  Path_data* start = Make<Action>(1, "s", kActionStart);
  Path_data* fork = Make<Action>(0, "Addition", kActionFork);
  Path_data* left = Make<Action>(2, "l", kActionResp);
  Path_data* right = Make<Action>(3, "r", kActionResp);
  Path_data* join = Make<Action>(4, "j", kActionWpLeave);
  Path_data* end = Make<Action>(5, "e", kActionEndPoint);
  Path_data::AddNext(start, fork);
  Path_data::AddNext(fork, left);
  Path_data::AddNext(fork, right);
  Path_data::AddNext(left, join);
  Path_data::AddNext(right, join);
  Path_data::AddNext(join, end);
  left->SetOwner(join);
  right->SetOwner(join);
  EXPECT_EQ(Written(start),
            "<do hyperedge-id=\"1\" name=\"s\" type=\"Start\" />\n"
            "<par>\n"
            "   <seq>\n"
            "      <do hyperedge-id=\"2\" name=\"l\" type=\"Resp\" />\n"
            "   </seq>\n"
            "   <seq>\n"
            "      <do hyperedge-id=\"3\" name=\"r\" type=\"Resp\" />\n"
            "   </seq>\n"
            "</par>\n"
            "<do hyperedge-id=\"4\" name=\"j\" type=\"WP_Leave\" />\n"
            "<do hyperedge-id=\"5\" name=\"e\" type=\"End_Point\" />\n");

  // A graph that runs round into itself is written once round, not for ever.
  Path_data::AddNext(end, start);
  EXPECT_EQ(Written(start).find("<do hyperedge-id=\"1\""),
            Written(start).rfind("<do hyperedge-id=\"1\""));
}

}  // namespace
