/*
 * Generates the layered queueing network model of the design together with a log, each in a file
 * named after the design file. Both outputs are opened before the generator runs, filled through
 * their streams and then committed separately, the model first. Returning before a commit abandons
 * that output, and each failure raises an alert and gives false.
 */
#include "controllers/lqn_command.h"

#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/design_file_names.h"
#include "lqn/lqn_generator.h"
#include "output/replacing_file.h"
#include "seam/dialogs.h"
#include "seam/toolkit.h"

namespace {

const char kAlertTitle[] = "Error: LQN Not Created";

void ReportFailure(const std::string& path, const char* what, const std::string& reason) {
  ShowAlert(kAlertTitle, "The file " + path, what, reason);
}

}  // namespace

std::string LqnModelFileName(const std::string& design_path) {
  return SiblingFileName(design_path, ".lqn");
}

std::string LqnLogFileName(const std::string& design_path) {
  return SiblingFileName(design_path, ".log");
}

bool CreateLqnFiles(const std::string& design_path) {
  if (design_path.empty() || gDisplayManager == nullptr) {
    ShowAlert(kAlertTitle, "The design has not been saved yet.",
              "Its LQN model is written beside its file:", "save the design first.");
    return false;
  }
  const std::string model_path = LqnModelFileName(design_path);
  const std::string log_path = LqnLogFileName(design_path);
  ReplacingFile model;
  ReplacingFile log;
  std::string error;
  // Opening both files first means an unwritable location is reported before any generation work
  // is done.
  if (!model.Open(model_path, &error)) {
    ReportFailure(model_path, "could not be created:", error);
    return false;
  }
  if (!log.Open(log_path, &error)) {
    ReportFailure(log_path, "could not be created:", error);
    return false;
  }

  const LqnGenerator::Outcome outcome = LqnGenerator::Instance()->Transmorgrify(
      gDisplayManager->GetMaps(), DeviceDirectory::Instance(), design_path, model.Stream(),
      log.Stream());
  if (outcome == LqnGenerator::NOTHING_TO_MODEL) {
    // A model without a task is none a solver reads: neither file is written.
    ShowAlert(kAlertTitle, "There is nothing to model:", "no path starts in a top-level root map.");
    return false;
  }
  const bool written = outcome == LqnGenerator::WRITTEN;
  // A failed generation short-circuits the test below, so Commit is not called and cannot supply
  // the reason; it is set here instead.
  if (!written) error = "a write of the model failed";
  if (!written || !model.Commit(&error)) {
    ReportFailure(model_path, "could not be written:", error);
    return false;
  }
  // Comes after the model's commit and before the log's, so the log claims a saved model only when
  // there is one.
  std::fprintf(log.Stream(), "\n*** LQN saved in file '%s' ***\n", model_path.c_str());
  ShowMessage("", "LQN created and saved in file", model_path);
  if (!log.Commit(&error)) {
    ReportFailure(log_path, "could not be written:", error);
    return false;
  }
  ShowMessage("", "Log comments saved in file", log_path);
  return true;
}

// The result can be dropped because CreateLqnFiles has already told the user how it went. An empty
// path, as for an unsaved design, ends in its first alert.
void CreateLqnModel() { CreateLqnFiles(gDesignFilePath); }
