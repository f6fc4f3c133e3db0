#include "lqn/lqn_trace.h"

#include <cctype>
#include <cstdarg>
#include <vector>

namespace {

FILE* gTraceStream = stdout;
FILE* gWarningLog = nullptr;

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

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

std::string LqnWarningLine(const std::string& text) {
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  if (StartsWith(line, "(")) {
    line.erase(0, 1);
    if (!line.empty() && line.back() == ')') line.pop_back();
  }
  if (StartsWith(line, "WARNING ")) line.erase(0, 8);
  // "LqnTask::AddLoopHeadActivity: ..." names the operation that warns; the log does not.
  const std::string::size_type colons = line.find("::");
  const std::string::size_type colon = line.find(": ");
  if (colons != std::string::npos && colon != std::string::npos && colons < colon) {
    bool identifier = true;
    for (std::string::size_type i = 0; i < colon; ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      identifier = identifier && (std::isalnum(c) || c == '_' || c == ':');
    }
    if (identifier) line.erase(0, colon + 2);
  }
  if (!StartsWith(line, "Warning: ")) line.insert(0, "Warning: ");
  return line;
}

void LqnWarning(const char* format, ...) {
  if (gTraceStream == nullptr && gWarningLog == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  va_copy(copy, arguments);
  const int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> text(static_cast<std::size_t>(size > 0 ? size : 0) + 1);
  std::vsnprintf(text.data(), text.size(), format, arguments);
  va_end(arguments);
  if (gTraceStream != nullptr) std::fputs(text.data(), gTraceStream);
  if (gWarningLog != nullptr)
    std::fprintf(gWarningLog, "%s\n", LqnWarningLine(text.data()).c_str());
}

FILE* SetLqnWarningLog(FILE* log) {
  FILE* previous = gWarningLog;
  gWarningLog = log;
  return previous;
}
