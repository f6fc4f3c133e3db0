/*
 * Hands a file to Ghostscript, xmllint or rsvg-convert through RunCommand and turns the exit
 * status and output into a short report. The box readers look for a PostScript comment and parse
 * the four numbers after it, one from Ghostscript's output, the other from text the caller has
 * already read.
 */
#include "support/graphics_readers.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "support/gui_harness.h"

namespace {

constexpr double kTimeout = 60;

// The program's standard output and error together: the file is passed as the shell's first
// argument, never spliced into the command.
std::string Problems(const std::string& command, const std::string& path) {
  // The "sh" after the command becomes $0, so the path is $1. Quoted as "$1" in the command, a
  // path with spaces stays one argument.
  const CommandResult result =
      RunCommand({"sh", "-c", command + " 2>&1", "sh", path}, {}, kTimeout);
  // Tested before the status, because a command killed at its deadline has a nonzero status as
  // well.
  if (result.timed_out) return "timed out: " + command;
  if (result.status != 0) {
    return "exit status " + std::to_string(result.status) + ": " +
           (result.output.empty() ? command : result.output);
  }
  return "";
}

}  // namespace

std::string GhostscriptProblems(const std::string& path) {
  return Problems("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage \"$1\"", path);
}

bool GhostscriptMarkedBox(const std::string& path, MarkedBox* box, std::string* said) {
  // The bbox device reports on standard error, hence the 2>&1.
  const CommandResult result = RunCommand(
      {"sh", "-c", "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox \"$1\" 2>&1", "sh", path}, {},
      kTimeout);
  *said = result.output;
  if (result.status != 0) return false;
  const std::string key = "%%HiResBoundingBox:";
  const std::string::size_type at = result.output.find(key);
  if (at == std::string::npos) return false;
  std::istringstream numbers(result.output.substr(at + key.size()));
  return static_cast<bool>(numbers >> box->x0 >> box->y0 >> box->x1 >> box->y1);
}

bool DeclaredBoundingBox(const std::string& text, MarkedBox* box) {
  const std::string key = "%%BoundingBox:";
  const std::string::size_type at = text.find(key);
  if (at == std::string::npos) return false;
  std::istringstream numbers(text.substr(at + key.size()));
  // True only when all four numbers parse; "(atend)" in place of the numbers gives false.
  return static_cast<bool>(numbers >> box->x0 >> box->y0 >> box->x1 >> box->y1);
}

std::string XmlValidityProblems(const std::string& path) {
  return Problems("xmllint --noout --valid --nonet \"$1\"", path);
}

std::string XmlDtdProblems(const std::string& path, const std::string& dtd) {
  // Two files are passed here, the document as $1 and the DTD as $2, which Problems with its
  // single path cannot do.
  const CommandResult result = RunCommand(
      {"sh", "-c", "xmllint --noout --nonet --dtdvalid \"$2\" \"$1\" 2>&1", "sh", path, dtd}, {},
      kTimeout);
  if (result.timed_out) return "timed out: xmllint " + path;
  if (result.status != 0)
    return "exit status " + std::to_string(result.status) + ": " + result.output;
  return "";
}

std::string SvgRenderingProblems(const std::string& path) {
  // The && makes a failed conversion the status of the whole command. The picture is written
  // beside the SVG file, so that directory must be writable.
  return Problems("rsvg-convert -o \"$1.png\" \"$1\" && rm -f \"$1.png\"", path);
}
