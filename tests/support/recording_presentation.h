#ifndef TARVIK_TESTS_SUPPORT_RECORDING_PRESENTATION_H
#define TARVIK_TESTS_SUPPORT_RECORDING_PRESENTATION_H

#include <cstddef>
#include <string>
#include <vector>

#include "display/presentation.h"

// A Presentation that draws nothing and writes down every drawing call as one
// readable line, numbers in map units with three decimals:
//   DrawLine(0.100,0.200,0.300,0.400)
//   DrawPoly((0.100,0.200),(0.300,0.400),(0.500,0.600))
//   DrawCircle(0.500,0.500,0.020,0,23040)
//   DrawText(0.500,0.465,"S1",0,1)          italic flag, then alignment
//   CurveSegment((x0,y0),(x1,y1),(x2,y2),(x3,y3))
//   SetColour(4)  SetLineStyle(1)  SetLineWidth(2)  Clear()  Refresh()
// Queries (SupportsCurves, GetLineWidth, GetFgColour, GetBgColour) are not
// recorded: they draw nothing.
//
// DrawStub and DrawRoundedRectangle are deliberately not overridden, so a test
// sees the primitives they come down to. The rotation and quad helpers are not
// virtual and show up as their primitives anyway.
class RecordingPresentation : public Presentation {
 public:
  struct Call {
    std::string operation;       // "DrawLine"
    std::vector<float> numbers;  // every numeric argument, unrounded, in order
    std::string line;            // the readable line shown by Calls()
  };

  RecordingPresentation() = default;

  const std::vector<std::string>& Calls() const { return lines_; }
  const std::vector<Call>& Records() const { return records_; }
  // Forgets the calls so far; the current drawing state stays.
  void ClearCalls();
  // Calls of one operation: "DrawLine" counts DrawLine but not DrawLines. With
  // a "(" in it, the text is a prefix of the whole line: "SetColour(4".
  int CountOf(const std::string& operation) const;
  std::vector<std::string> CallsOf(const std::string& operation) const;
  // Whether any line contains the fragment.
  bool Contains(const std::string& fragment) const;
  // Index of the first line at or after from that contains the fragment, -1
  // when there is none: for checking the order of calls.
  int IndexOf(const std::string& fragment, std::size_t from = 0) const;
  // All lines, one per line: handy as a failure message.
  std::string Text() const;

  // The number formatting of the lines, for building expected lines.
  static std::string Number(float value);

  // The state left by the Set... calls.
  int CurrentColour() const { return colour_; }
  int CurrentLineStyle() const { return lineStyle_; }
  int CurrentFillPattern() const { return fillPattern_; }
  int CurrentStipplePattern() const { return stipplePattern_; }
  int CurrentFontSize() const { return fontSize_; }

  // What SupportsCurves answers; 0 (sampled polylines) unless set.
  void SetSupportsCurves(int supports) { supportsCurves_ = supports; }

  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawPoly(float* xs, float* ys, int n) override;
  void DrawFilledPoly(float* xs, float* ys, int n) override;
  void DrawCircle(float x, float y, float r, int start, int sweep) override;
  void DrawFilledCircle(float x, float y, float r, int start, int sweep) override;
  void BeginCurve(float x, float y) override;
  void CurveSegment(float xs[4], float ys[4]) override;
  void EndCurve() override;
  int SupportsCurves() override { return supportsCurves_; }
  void DrawHandle(float x, float y, float w, float h) override;
  void DrawText(float x, float y, const char* text, bool italic, int alignment) override;
  void DrawSelectionMarks(float x, float y) override;
  void DrawLines(float points[][2], int n) override;
  void Clear() override;
  void ClearRectangle(float x, float y, float w, float h) override;
  void Refresh() override;
  void SetLineStyle(int style) override;
  void SetFillPattern(int pattern) override;
  void SetLineWidth(int width) override;
  void SetStipplePattern(int which) override;
  void SetFontSize(int kind) override;
  // The current colour from the toolkit's colour map, components 0 to 1.
  void GetFgColour(float* r, float* g, float* b) override;
  // Always white, like the screen.
  void GetBgColour(float* r, float* g, float* b) override;
  void SetColour(int index) override;
  int GetLineWidth() override { return lineWidth_; }

 private:
  void Record(const std::string& operation, const std::vector<float>& numbers,
              const std::string& arguments);
  void RecordNumbers(const std::string& operation, const std::vector<float>& numbers);
  void RecordPoints(const std::string& operation, const float* xs, const float* ys, int n);

  std::vector<std::string> lines_;
  std::vector<Call> records_;
  int colour_ = 0;
  int lineStyle_ = 0;
  int lineWidth_ = 1;
  int fillPattern_ = 0;
  int stipplePattern_ = 0;
  int fontSize_ = 0;
  int supportsCurves_ = 0;
};

// Puts a presentation into gPresentation for one scope and puts back the one
// that was there before:
//   RecordingPresentation recorder;
//   ScopedPresentation installed(&recorder);
class ScopedPresentation {
 public:
  explicit ScopedPresentation(Presentation* presentation);
  ~ScopedPresentation();
  ScopedPresentation(const ScopedPresentation&) = delete;
  ScopedPresentation& operator=(const ScopedPresentation&) = delete;

 private:
  Presentation* previous_;
};

#endif
