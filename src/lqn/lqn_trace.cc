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

// The text of a format and its arguments: in `buffer` when it fits (most do), else in `longer`.
// Empty when the format fails.
std::string_view Format(char* buffer, std::size_t size, std::vector<char>* longer,
                        const char* format, va_list arguments) {
  va_list again;
  va_copy(again, arguments);
  char* text = buffer;
  int length = std::vsnprintf(buffer, size, format, arguments);
  if (length >= 0 && static_cast<std::size_t>(length) >= size) {
    longer->resize(static_cast<std::size_t>(length) + 1);
    text = longer->data();
    length = std::vsnprintf(text, longer->size(), format, again);
  }
  va_end(again);
  if (length < 0) return {};
  return std::string_view(text, static_cast<std::size_t>(length));
}

// Writes the text as one line of the log: a line break or other control character in it (from a
// name that holds one) is written as a C string writes it, "\n", "\r", "\x01"; a tab stays.
void WriteLogLine(FILE* log, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if ((c >= 0x20 && c != 0x7f) || c == '\t') continue;
    std::fwrite(text.data() + from, 1, at - from, log);
    from = at + 1;
    if (c == '\n')
      std::fputs("\\n", log);
    else if (c == '\r')
      std::fputs("\\r", log);
    else
      std::fprintf(log, "\\x%02x", c);
  }
  std::fwrite(text.data() + from, 1, text.size() - from, log);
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
  char buffer[512];
  std::vector<char> longer;
  va_list arguments;
  va_start(arguments, format);
  const std::string_view whole = Format(buffer, sizeof buffer, &longer, format, arguments);
  va_end(arguments);
  if (gTraceStream != nullptr) std::fwrite(whole.data(), 1, whole.size(), gTraceStream);
  if (gWarningLog != nullptr) {
    std::fputs("Warning: ", gWarningLog);
    WriteLogLine(gWarningLog, LogPart(whole));
    std::fputc('\n', gWarningLog);
  }
}

FILE* SetLqnWarningLog(FILE* log) {
  FILE* previous = gWarningLog;
  gWarningLog = log;
  return previous;
}

void LqnLog(FILE* log, const char* format, ...) {
  if (log == nullptr) return;
  char buffer[512];
  std::vector<char> longer;
  va_list arguments;
  va_start(arguments, format);
  const std::string_view whole = Format(buffer, sizeof buffer, &longer, format, arguments);
  va_end(arguments);
  // A piece of the log ends its lines at its end only: a line break before, which a name
  // brought, is shown as the name holds it.
  std::string_view body = whole;
  while (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  WriteLogLine(log, body);
  std::fwrite(whole.data() + body.size(), 1, whole.size() - body.size(), log);
}
