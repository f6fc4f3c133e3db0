/*
 * Runs the print dialog and the map scope chooser on a sample design and checks the reports,
 * spooler input and map lists that come out. File questions are answered through Script() with an
 * answer queued before the dialog asks. A UCM set is supplied the other way round: the dialog asks
 * and returns, and the test then calls the stored callback to let the output go on. Both dialogs
 * report closing into one shared counter, and a recording writer takes the place of real graphics
 * output.
 */
#include "controllers/print_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "design/ucm_set.h"
#include "designfile/design_file_names.h"
#include "designfile/design_file_test_support.h"
#include "designfile/report.h"
#include "designfile/rich_design.h"
#include "seam/dialogs.h"
#include "support/fake_spoolers.h"
#include "support/scripted_toolkit.h"

namespace {

using namespace writer_test;

class PrintDialogTest : public WriterScratchTest {
 protected:
  void SetUp() override {
    WriterScratchTest::SetUp();
    // The final 1 overwrites a value already in the environment. The variable belongs to the whole
    // process, hence the unsetenv in TearDown.
    setenv("TARVIK_HOME", TARVIK_SOURCE_DIR "/share", 1);
    design_ = BuildRichDesign();
    gDesignFilePath = PathOf("plan.ucm");
    // The print dialog's proposed output name follows from this one: plan.ucm gives plan.ps.
    gDesignFileName = "plan.ucm";
    dialog_.SetCloser([this] { ++closed_; });
    chooser_.SetCloser([this] { ++closed_; });
    // The writer owns the list it is handed and must delete it; the maps stay in the design and
    // are used again by later runs. Clearing first means written_ holds the latest run only.
    chooser_.SetGraphicsWriter([this](Cltn<Map*>* maps) {
      written_.clear();
      for (int i = 0; i < maps->Size(); ++i) written_.push_back(maps->GetAt(i)->GetName());
      delete maps;
    });
    Script().Reset();
  }
  void TearDown() override {
    unsetenv("TARVIK_HOME");
    WriterScratchTest::TearDown();
  }

  UcmSet* Checkout() { return UcmSet::AllSets()->FirstItem(); }

  RichDesign design_;
  PrintDialog dialog_;
  MapScopeChooser chooser_;
  int closed_ = 0;
  std::vector<std::string> written_;
};

TEST_F(PrintDialogTest, EveryOpeningStartsWithAllMapsAndTheSettingsChosenBefore) {
  dialog_.Open();
  PrintDialog::Choices choices = dialog_.Shown();
  EXPECT_EQ(choices.scope, kScopeAllMaps);
  EXPECT_TRUE(choices.options[kReportGoals]);
  // Shown() was copied into a local, so these edits reach the dialog only through SetChoices.
  choices.scope = kScopeCurrentMap;
  choices.options[kReportGoals] = false;
  choices.large_fonts = true;
  dialog_.SetChoices(choices);
  // The two date buttons exclude each other: pressing one in releases the other, while releasing
  // the pressed one leaves both off.
  dialog_.PressShortDate(true);
  dialog_.PressFullDate(true);
  EXPECT_FALSE(dialog_.Shown().short_date);
  dialog_.PressShortDate(true);
  EXPECT_FALSE(dialog_.Shown().full_date);
  dialog_.PressShortDate(false);
  EXPECT_FALSE(dialog_.Shown().short_date || dialog_.Shown().full_date);
  // The file question is answered with no file. The dialog closes all the same, and the settings
  // must still be there at the next opening.
  Script().QueueChooseFile(false);
  dialog_.PrintToFile();
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(Script().LastCall("ChooseFile"),
            "ChooseFile(Create PostScript File|PostScript File||*.ps|plan.ps)");

  dialog_.Open();
  EXPECT_EQ(dialog_.Shown().scope, kScopeAllMaps);
  EXPECT_FALSE(dialog_.Shown().options[kReportGoals]);
  EXPECT_TRUE(dialog_.Shown().large_fonts);
  // The large fonts choice also shows in the report's global sizes.
  EXPECT_EQ(gReportTextSize, 12);
  EXPECT_EQ(gReportHeadingSize, 14);
}

TEST_F(PrintDialogTest, PrintToFileWritesTheReportOfTheChosenScope) {
  dialog_.Open();
  PrintDialog::Choices choices = dialog_.Shown();
  choices.scope = kScopeCurrentMap;
  dialog_.SetChoices(choices);
  Script().QueueChooseFile(true, PathOf("out.ps"));
  dialog_.PrintToFile();
  const std::string report = ReadWholeFile(PathOf("out.ps"));
  // The current map's page alone, its stub linking to no plug-in page.
  EXPECT_NE(report.find("Title(Main & \\<Core\\>)"), std::string::npos);
  EXPECT_EQ(report.find("Title(plug)"), std::string::npos);
  EXPECT_EQ(report.find("/Dest /Plugin"), std::string::npos);
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);
}

TEST_F(PrintDialogTest, APrinterIsNeededAndAUcmSetIsChosenBeforeAnythingIsSpooled) {
  FakeSpoolers spoolers(dir_);
  spoolers.Install("lpr", 0);
  spoolers.Install("lp", 0);
  dialog_.Open();
  PrintDialog::Choices choices = dialog_.Shown();
  // A name made only of blanks counts as none: an alert appears and the dialog stays open.
  choices.printer = "  ";
  dialog_.SetChoices(choices);
  dialog_.PrintToPrinter();
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Undefined Printer|A valid printer name must be entered.||)");
  EXPECT_EQ(closed_, 0);

  choices.printer = "lw";
  choices.scope = kScopeUcmSet;
  dialog_.SetChoices(choices);
  dialog_.PrintToPrinter();
  EXPECT_EQ(Script().LastCall("ChooseUcmSetForOutput"), "ChooseUcmSetForOutput(2)");
  // Asking for the set must not start the spooler; printing begins only when the callback below
  // receives one.
  EXPECT_EQ(spoolers.Recorded("lpr.args"), "(not run)");
  Script().UcmSetChoice()(Checkout());
  // The printer name is joined to the option, so "lw" becomes -Plw.
  EXPECT_EQ(spoolers.Recorded("lpr.args"), "-Plw\n");
  const std::string spooled = spoolers.Recorded("lpr.input");
  EXPECT_NE(spooled.find("Title(Main & \\<Core\\>)"), std::string::npos);
  EXPECT_EQ(spooled.find("Title(spare)"), std::string::npos);
  EXPECT_EQ(spoolers.LeftOverReports(), 0);
}

TEST_F(PrintDialogTest, TheMapScopeChooserNamesItsPurposeAndHandsOverTheChosenMaps) {
  chooser_.Open(kOutputMapsForGraphics, "SVG");
  EXPECT_EQ(chooser_.Title(), "Generate SVG Graphics Files");
  EXPECT_EQ(chooser_.Prompt(), "Specify Maps for SVG File Generation");
  EXPECT_TRUE(chooser_.AllMapsOffered());
  EXPECT_TRUE(chooser_.UcmSetAvailable());
  EXPECT_EQ(chooser_.Scope(), kScopeCurrentMap);
  chooser_.SetScope(kScopeCurrentMapAndSubmaps);
  chooser_.Generate();
  EXPECT_EQ(written_, (std::vector<std::string>{"Main & <Core>", "plug", "plug2"}));

  chooser_.Open(kOutputMapsForGraphics, "EPS");
  chooser_.SetScope(kScopeUcmSet);
  chooser_.Generate();
  EXPECT_EQ(Script().LastCall("ChooseUcmSetForOutput"), "ChooseUcmSetForOutput(0)");
  Script().UcmSetChoice()(Checkout());
  // The set holds two of the three maps written before, so plug2 is gone from the list.
  EXPECT_EQ(written_, (std::vector<std::string>{"Main & <Core>", "plug"}));

  chooser_.Open(kOutputMapsForExport, "");
  EXPECT_EQ(chooser_.Title(), "Export Files");
  EXPECT_EQ(chooser_.Prompt(), "Specify Maps for File Export");
  EXPECT_FALSE(chooser_.AllMapsOffered());
  Script().QueueChooseFile(true, PathOf("main.ucm"));
  // No scope is set after this opening, yet the current map is exported although the previous run
  // used a UCM set: Open puts the scope back.
  chooser_.Generate();
  EXPECT_EQ(Script().LastCall("ChooseFile"),
            "ChooseFile(Export File|Export Filename||*.ucm|Main & <Core>.ucm)");
  // The map's name contains & and <, which have to be escaped for the file to be valid XML.
  EXPECT_EQ(DtdProblems(PathOf("main.ucm")), "");
  // One close for each of the three Generate calls: SVG, EPS and export.
  EXPECT_EQ(closed_, 3);

  // With no set left, that scope can no longer be offered. Checkout() has nothing to return from
  // here on.
  UcmSet::DeleteAll();
  chooser_.Open(kOutputMapsForGraphics, "CGM");
  EXPECT_FALSE(chooser_.UcmSetAvailable());
}

}  // namespace
