#include "support/postscript_checks.h"

#include <cstdio>

#include "support/gui_harness.h"

namespace {

constexpr double kTimeout = 60;

// The program's output, or why it failed.
bool Run(const std::vector<std::string>& argv, std::string* output) {
  const CommandResult result = RunCommand(argv, {}, kTimeout);
  *output = result.output;
  return result.status == 0 && !result.timed_out;
}

}  // namespace

PdfView ViewAsPdf(const std::string& postscript_path) {
  PdfView view;
  const std::string pdf = postscript_path + ".pdf";
  std::string output;
  if (!Run({"ps2pdf", postscript_path, pdf}, &output)) {
    view.problems = "ps2pdf failed: " + output;
    return view;
  }
  if (!Run({"qpdf", "--check", pdf}, &output)) view.problems += "qpdf --check: " + output;
  if (!Run({"mutool", "show", pdf, "outline"}, &view.outline))
    view.problems += "mutool failed: " + view.outline;
  if (!Run({"pdfinfo", "-dests", pdf}, &view.destinations))
    view.problems += "pdfinfo failed: " + view.destinations;
  if (!Run({"pdftotext", "-layout", pdf, "-"}, &view.text))
    view.problems += "pdftotext failed: " + view.text;
  std::remove(pdf.c_str());
  return view;
}
