#include "lqn/lqn_trace.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <string_view>
#include <vector>

namespace {

FILE* gTraceStream = stdout;
FILE* gWarningLog = nullptr;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The part of a warning written to the account as `text` that the log gets after "Warning: ":
// without the parentheses around it or the name of the operation that warns.
std::string_view LogPart(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  if (StartsWith(text, "(")) {
    text.remove_prefix(1);
    if (!text.empty() && text.back() == ')') text.remove_suffix(1);
  }
  if (StartsWith(text, "WARNING ")) text.remove_prefix(8);
  // As in "LqnTask::AddLoopHeadActivity: ...".
  const std::string_view::size_type colon = text.find(": ");
  if (colon != std::string_view::npos) {
    const std::string_view operation = text.substr(0, colon);
    const bool named = std::all_of(operation.begin(), operation.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
    });
    if (named && operation.find("::") != std::string_view::npos) text.remove_prefix(colon + 2);
  }
  if (StartsWith(text, "Warning: ")) text.remove_prefix(9);
  return text;
}

}  // namespace

void LqnTrace(const char* format, ...) {
  if (gTraceStream == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(gTraceStream, format, arguments);
  va_end(arguments);
}

FILE* SetLqnTraceStream(FILE* stream) {
  FILE* previous = gTraceStream;
  gTraceStream = stream;
  return previous;
}

void LqnWarning(const char* format, ...) {
  if (gTraceStream == nullptr && gWarningLog == nullptr) return;
  // Most warnings fit the buffer on the stack; a longer one is formatted again on the heap.
  char buffer[512];
  std::vector<char> longer;
  char* text = buffer;
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  int size = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  if (size >= 0 && static_cast<std::size_t>(size) >= sizeof buffer) {
    longer.resize(static_cast<std::size_t>(size) + 1);
    text = longer.data();
    size = std::vsnprintf(text, longer.size(), format, again);
  }
  va_end(again);
  va_end(arguments);
  if (size < 0) return;
  const std::string_view whole(text, static_cast<std::size_t>(size));
  if (gTraceStream != nullptr) std::fwrite(whole.data(), 1, whole.size(), gTraceStream);
  if (gWarningLog != nullptr) {
    const std::string_view line = LogPart(whole);
    std::fprintf(gWarningLog, "Warning: %.*s\n", static_cast<int>(line.size()), line.data());
  }
}

FILE* SetLqnWarningLog(FILE* log) {
  FILE* previous = gWarningLog;
  gWarningLog = log;
  return previous;
}

void LqnLog(FILE* log, const char* format, ...) {
  if (log == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(log, format, arguments);
  va_end(arguments);
}
