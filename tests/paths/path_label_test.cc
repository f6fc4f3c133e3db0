/*
 * Checks how a path label cuts its text, reports a change, counts its references, keeps its ids
 * and saves itself. A label enters the map's list when it is constructed and leaves it when its
 * last reference is released. The fixture restarts the label counter before a test, so the
 * expected ids count from 0 in order of creation.
 */
#include "paths/path_label.h"

#include <gtest/gtest.h>

#include <string>

#include "path_probe.h"
#include "support/captured_file.h"

namespace {

using PathLabelTest = PathModelTest;

bool Listed(Map* map, PathLabel* label) { return map->PathLabels()->Includes(label); }

TEST_F(PathLabelTest, TextIsCutAtFortyCharacters) {
  const std::string forty(40, 'x');
  PathLabel* exact = new PathLabel(forty.c_str(), map_);
  EXPECT_EQ(std::string(exact->GetLabel()), forty);
  PathLabel* longer = new PathLabel((forty + "yz").c_str(), map_);
  EXPECT_EQ(std::string(longer->GetLabel()), forty);
  EXPECT_EQ(exact->Id(), 0);
  EXPECT_EQ(longer->Id(), 1);
  EXPECT_EQ(exact->ReferenceCount(), 0);
  EXPECT_TRUE(Listed(map_, exact));
}

TEST_F(PathLabelTest, SetLabelTellsWhetherTheTextChanged) {
  PathLabel* label = new PathLabel("a", map_);
  EXPECT_FALSE(label->SetLabel(nullptr));
  EXPECT_FALSE(label->SetLabel("a"));
  EXPECT_TRUE(label->SetLabel("b"));
  EXPECT_STREQ(label->GetLabel(), "b");
  const std::string long_text(50, 'q');
  // Fifty characters are stored as forty, so the 54-character text below is cut to the same forty
  // and counts as no change: the comparison is made on the cut text.
  EXPECT_TRUE(label->SetLabel(long_text.c_str()));
  EXPECT_FALSE(label->SetLabel((long_text + "more").c_str()));  // the same 40 characters
}

TEST_F(PathLabelTest, ReleasingTheLastReferenceDeletesTheLabel) {
  PathLabel* label = new PathLabel("p", map_);
  label->AddReference();
  label->AddReference();
  label->Release();
  EXPECT_TRUE(Listed(map_, label));
  EXPECT_EQ(label->ReferenceCount(), 1);
  label->Release();  // gone; the address-sanitized build catches any later use
  EXPECT_FALSE(Listed(map_, label));
}

TEST_F(PathLabelTest, LoaderFormKeepsTheFileIdAndAcceptsNoText) {
  PathLabel* label = new PathLabel(7, nullptr, map_);
  // The id from the file is kept beside the running number: LoadId is 7 while Id is 0, and the
  // map's lookup goes by the file id.
  EXPECT_EQ(label->LoadId(), 7);
  EXPECT_STREQ(label->GetLabel(), "");
  EXPECT_EQ(label->Id(), 0);
  EXPECT_EQ(map_->FindPathLabel(7), label);
}

TEST_F(PathLabelTest, SavedLineIsEscaped) {
  // Takes id 0, so the label saved below must be written as pl1.
  new PathLabel("x", map_);
  PathLabel* label = new PathLabel("say \"hi\" & go", map_);
  ResetXMLIndentation();
  CapturedFile file;
  label->SaveXML(file.get());
  EXPECT_EQ(file.Text(),
            "<path-label path-label-id=\"pl1\" label=\"say &quot;hi&quot; &amp; go\" />\n");
}

TEST_F(PathLabelTest, CounterRestartsAfterReset) {
  new PathLabel("a", map_);
  PathLabel::ResetCounter();
  EXPECT_EQ((new PathLabel("b", map_))->Id(), 0);
}

}  // namespace
