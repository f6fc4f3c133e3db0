// What the model asks of the main window: the design-changed hook, the title, the canvas
// redraw, the condition panel, the responsibility list, and label widths for the figures.
#ifndef TARVIK_SEAM_MAIN_WINDOW_H
#define TARVIK_SEAM_MAIN_WINDOW_H

#include <cstddef>
#include <string>
#include <vector>

// The design-changed hook, run after every change of the design: autosaves unless a drag is in
// progress, and on the first change since the last save or load marks the design modified and
// retitles the main window.
void MarkDesignModified();

// Sets the main window's title from the modified flag and the design file's name.
void UpdateWindowTitle();

// Redraws the current map on the canvas (through the current Presentation).
void RedrawCanvas();

// Refills the "Responsibilities" list with every responsibility of the design, sorted by name.
void UpdateResponsibilityList();

// A long piece of work on the design (opening a file) runs between BeginLongWork and EndLongWork
// and calls LongWorkGoesOn now and then (a block of a file read, a map deleted). Once the work has
// gone on for a second, the main window's title shows `what` and its pointer is busy; meanwhile the
// windows draw themselves again where they are uncovered, without running any callback. The
// end puts the title and the pointer back.
void BeginLongWork(const std::string& what);
void LongWorkGoesOn();
void EndLongWork();

// Begins a long piece of work for its scope.
class LongWorkScope {
 public:
  explicit LongWorkScope(const std::string& what) { BeginLongWork(what); }
  ~LongWorkScope() { EndLongWork(); }
  LongWorkScope(const LongWorkScope&) = delete;
  LongWorkScope& operator=(const LongWorkScope&) = delete;
};

// Width in map units of text drawn at 100 % zoom in the canvas's 14-pixel label font; 0 for
// no text or an empty one.
float TextWidth(const char* text);
inline float TextWidth(const std::string& text) { return TextWidth(text.c_str()); }

// The two condition lists of one model object, as the condition panel shows and edits them.
// Lists are numbered 0 and 1. A condition text is the name, "&&", then the description.
// The panel keeps a pointer to the source it shows; a source that goes away while shown takes
// itself off the panel (see the destructor), so the panel never reaches a dead list.
class ConditionPanelSource {
 public:
  virtual ~ConditionPanelSource();

  virtual std::string Caption(int list) const = 0;      // label of that list's browser
  virtual std::string PromptTitle(int list) const = 0;  // title of that list's Add and Edit prompt
  virtual std::vector<std::string> ConditionTexts(int list) const = 0;
  virtual void AddConditionText(int list, const std::string& text) = 0;
  virtual void ReplaceConditionText(int list, std::size_t index, const std::string& text) = 0;
  virtual void RemoveConditionText(int list, std::size_t index) = 0;
};

// Shows the source's two lists in the condition panel and lets its Add, Edit and Delete
// buttons change them through the source.
void ShowConditionPanel(ConditionPanelSource& source);

// Empties the condition panel, greys out its buttons and forgets the shown source.
void ClearConditionPanel();

// Clears the panel when it shows this source; harmless otherwise.
void WithdrawConditionPanelSource(const ConditionPanelSource* source);

inline ConditionPanelSource::~ConditionPanelSource() { WithdrawConditionPanelSource(this); }

#endif
