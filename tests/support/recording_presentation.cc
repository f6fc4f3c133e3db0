/*
 * Turns each drawing call into a record that tests can search. The drawing overrides format their
 * arguments and pass them, directly or through RecordNumbers and RecordPoints, to Record, which
 * appends to the list of lines and the list of structured calls together. The Set... overrides
 * also keep their value, which the current-state getters and GetFgColour read later. The search
 * methods work on what has been recorded since the last ClearCalls. ScopedPresentation swaps the
 * global gPresentation, so that code drawing through it reaches the recorder.
 */
#include "support/recording_presentation.h"

#include <cstdio>

#include "display/colour_table.h"

namespace {

std::string Integer(int value) { return std::to_string(value); }

}  // namespace

// Three decimals keep expected lines stable against small float differences: 0.1f reads "0.100".
// The buffer has room for the largest float, which needs 39 digits before the point.
std::string RecordingPresentation::Number(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
  // For example, -0.0004 is formatted as "-0.000" and becomes "0.000", while -0.0006 stays
  // "-0.001".
  std::string text = buffer;
  // A tiny negative rounding error would otherwise read "-0.000".
  if (text == "-0.000") return "0.000";
  return text;
}

// The only place that appends to either list, so index i in lines_ and index i in records_ are the
// same call. An index from IndexOf can therefore be used on Records().
void RecordingPresentation::Record(const std::string& operation, const std::vector<float>& numbers,
                                   const std::string& arguments) {
  std::string line = operation + "(" + arguments + ")";
  lines_.push_back(line);
  records_.push_back(Call{operation, numbers, line});
}

void RecordingPresentation::RecordNumbers(const std::string& operation,
                                          const std::vector<float>& numbers) {
  std::string arguments;
  for (std::size_t i = 0; i < numbers.size(); i++) {
    if (i > 0) arguments += ",";
    arguments += Number(numbers[i]);
  }
  Record(operation, numbers, arguments);
}

// The numbers are stored interleaved, x0, y0, x1, y1 and so on, so point i starts at index 2 * i.
// A null array or an n of zero or less still records the call, as "DrawPoly()" with no numbers.
void RecordingPresentation::RecordPoints(const std::string& operation, const float* xs,
                                         const float* ys, int n) {
  std::vector<float> numbers;
  std::string arguments;
  for (int i = 0; xs != nullptr && ys != nullptr && i < n; i++) {
    if (i > 0) arguments += ",";
    arguments += "(" + Number(xs[i]) + "," + Number(ys[i]) + ")";
    numbers.push_back(xs[i]);
    numbers.push_back(ys[i]);
  }
  Record(operation, numbers, arguments);
}

// Both lists must be emptied together to keep their indexes matched. Indexes taken earlier from
// IndexOf no longer apply afterwards.
void RecordingPresentation::ClearCalls() {
  lines_.clear();
  records_.clear();
}

// Counts through CallsOf so that both follow the same matching rule.
int RecordingPresentation::CountOf(const std::string& operation) const {
  return static_cast<int>(CallsOf(operation).size());
}

std::vector<std::string> RecordingPresentation::CallsOf(const std::string& operation) const {
  const bool prefix = operation.find('(') != std::string::npos;
  std::vector<std::string> found;
  for (const Call& call : records_) {
    // "SetColour(4" matches "SetColour(4)" and also "SetColour(40)"; including the closing bracket
    // pins the value. Without a bracket the operation name must be equal as a whole.
    const bool match = prefix ? call.line.compare(0, operation.size(), operation) == 0
                              : call.operation == operation;
    if (match) found.push_back(call.line);
  }
  return found;
}

bool RecordingPresentation::Contains(const std::string& fragment) const {
  return IndexOf(fragment) >= 0;
}

// To check that one call follows another, pass the index of the first plus one as from. A from
// past the end gives -1.
int RecordingPresentation::IndexOf(const std::string& fragment, std::size_t from) const {
  for (std::size_t i = from; i < lines_.size(); i++) {
    if (lines_[i].find(fragment) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

std::string RecordingPresentation::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + "\n";
  return text;
}

void RecordingPresentation::DrawLine(float x1, float y1, float x2, float y2) {
  RecordNumbers("DrawLine", {x1, y1, x2, y2});
}

void RecordingPresentation::DrawPoly(float* xs, float* ys, int n) {
  RecordPoints("DrawPoly", xs, ys, n);
}

void RecordingPresentation::DrawFilledPoly(float* xs, float* ys, int n) {
  RecordPoints("DrawFilledPoly", xs, ys, n);
}

void RecordingPresentation::DrawCircle(float x, float y, float r, int start, int sweep) {
  // The angles are written as whole numbers in the line but stored as floats in the numbers, after
  // x, y and r.
  Record(
      "DrawCircle", {x, y, r, static_cast<float>(start), static_cast<float>(sweep)},
      Number(x) + "," + Number(y) + "," + Number(r) + "," + Integer(start) + "," + Integer(sweep));
}

void RecordingPresentation::DrawFilledCircle(float x, float y, float r, int start, int sweep) {
  Record(
      "DrawFilledCircle", {x, y, r, static_cast<float>(start), static_cast<float>(sweep)},
      Number(x) + "," + Number(y) + "," + Number(r) + "," + Integer(start) + "," + Integer(sweep));
}

void RecordingPresentation::BeginCurve(float x, float y) { RecordNumbers("BeginCurve", {x, y}); }

void RecordingPresentation::CurveSegment(float xs[4], float ys[4]) {
  RecordPoints("CurveSegment", xs, ys, 4);
}

void RecordingPresentation::EndCurve() { Record("EndCurve", {}, ""); }

void RecordingPresentation::DrawHandle(float x, float y, float w, float h) {
  RecordNumbers("DrawHandle", {x, y, w, h});
}

void RecordingPresentation::DrawText(float x, float y, const char* text, bool italic,
                                     int alignment) {
  // A null text is shown without quotes, so it can be told from the text "null", which has them.
  const std::string shown = text == nullptr ? "null" : "\"" + std::string(text) + "\"";
  // The text is found only in the line; the numbers hold x, y, the italic flag as 0 or 1, and the
  // alignment, in that order.
  Record("DrawText", {x, y, static_cast<float>(italic), static_cast<float>(alignment)},
         Number(x) + "," + Number(y) + "," + shown + "," + Integer(italic ? 1 : 0) + "," +
             Integer(alignment));
}

void RecordingPresentation::DrawSelectionMarks(float x, float y) {
  RecordNumbers("DrawSelectionMarks", {x, y});
}

void RecordingPresentation::DrawLines(float points[][2], int n) {
  std::vector<float> xs;
  std::vector<float> ys;
  // The pairs are split into two arrays because RecordPoints takes x and y apart. Null points
  // leave both empty, and the call is recorded as "DrawLines()".
  for (int i = 0; points != nullptr && i < n; i++) {
    xs.push_back(points[i][0]);
    ys.push_back(points[i][1]);
  }
  RecordPoints("DrawLines", xs.data(), ys.data(), static_cast<int>(xs.size()));
}

// Records a clearing of the screen; the calls recorded so far stay, unlike with ClearCalls.
void RecordingPresentation::Clear() { Record("Clear", {}, ""); }

void RecordingPresentation::ClearRectangle(float x, float y, float w, float h) {
  RecordNumbers("ClearRectangle", {x, y, w, h});
}

void RecordingPresentation::Refresh() { Record("Refresh", {}, ""); }

// Recorded even when the style is already current, so repeated settings show up in the counts.
void RecordingPresentation::SetLineStyle(int style) {
  lineStyle_ = style;
  Record("SetLineStyle", {static_cast<float>(style)}, Integer(style));
}

void RecordingPresentation::SetFillPattern(int pattern) {
  fillPattern_ = pattern;
  Record("SetFillPattern", {static_cast<float>(pattern)}, Integer(pattern));
}

void RecordingPresentation::SetLineWidth(int width) {
  lineWidth_ = width;
  Record("SetLineWidth", {static_cast<float>(width)}, Integer(width));
}

void RecordingPresentation::SetStipplePattern(int which) {
  stipplePattern_ = which;
  Record("SetStipplePattern", {static_cast<float>(which)}, Integer(which));
}

void RecordingPresentation::SetFontSize(int kind) {
  fontSize_ = kind;
  Record("SetFontSize", {static_cast<float>(kind)}, Integer(kind));
}

// Looks up the index last given to SetColour and scales each component from 0..255 to 0..1, so 255
// becomes 1.0. Each pointer may be null on its own.
void RecordingPresentation::GetFgColour(float* r, float* g, float* b) {
  const RgbColour colour = ColourRgbOrBlack(colour_);
  if (r != nullptr) *r = static_cast<float>(colour.red) / 255.0f;
  if (g != nullptr) *g = static_cast<float>(colour.green) / 255.0f;
  if (b != nullptr) *b = static_cast<float>(colour.blue) / 255.0f;
}

void RecordingPresentation::GetBgColour(float* r, float* g, float* b) {
  if (r != nullptr) *r = 1.0f;
  if (g != nullptr) *g = 1.0f;
  if (b != nullptr) *b = 1.0f;
}

void RecordingPresentation::SetColour(int index) {
  colour_ = index;
  Record("SetColour", {static_cast<float>(index)}, Integer(index));
}

// The old pointer is saved in the initializer list, before the body overwrites the global. The
// presentation is not owned and must outlive this scope.
ScopedPresentation::ScopedPresentation(Presentation* presentation) : previous_(gPresentation) {
  gPresentation = presentation;
}

// Nested scopes must end in reverse order, as local variables do, for each to put back the right
// pointer.
ScopedPresentation::~ScopedPresentation() { gPresentation = previous_; }
