// The stub's View Sub Map transformation enters its plug-in map as the next navigation level.
#include <gtest/gtest.h>

#include "paths/path_ends_fixture.h"
#include "paths/stub.h"

namespace {

using T = Transformation;

class ViewSubmapTest : public PathEndsTest {};

TEST_F(ViewSubmapTest, OfferedWithAPluginAndEntersIt) {
  DrawnPath drawn = Draw(0.3f, "a");
  gDisplayManager->SetCurrentPath(drawn.path);
  ASSERT_EQ(drawn.point->Perform(T::kAddStub, true), Applicability::kYes);
  Stub* stub = nullptr;
  Cltn<Hyperedge*>* edges = Graph()->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    if (edges->GetAt(i)->EdgeType() == kEdgeStub) stub = static_cast<Stub*>(edges->GetAt(i));
  }
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stub->Perform(T::kViewSubMap, false), Applicability::kNo);

  Map* plugin = new Map("plug", kPluginMap);
  stub->InstallPlugin(plugin);
  EXPECT_EQ(stub->Perform(T::kViewSubMap, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kViewSubMap, true),
            Applicability::kNo);  // only looking: the design is unchanged
  EXPECT_EQ(gDisplayManager->CurrentMap(), plugin);
  EXPECT_EQ(gDisplayManager->ShownLevel(), 1);
  EXPECT_EQ(gDisplayManager->LevelStub(1), stub);
}

}  // namespace
