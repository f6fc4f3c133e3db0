// The main window's side of the seam: label widths for the figures. The condition panel has its
// own file (condition_panel_view.cc).
#include "seam/main_window.h"

#include <string>

#include <forms.h>

#include "ui/toolkit_text.h"
#include "ui/xf_presentation.h"

namespace {

// The canvas labels are drawn at 100 % in a 14-pixel Times font; widths are in map units of
// 660 pixels.
constexpr int kLabelFontSize = 14;
constexpr float kPixelsPerMapUnit = 660.0f;

}  // namespace

float TextWidth(const char* text) {
  if (text == nullptr || *text == '\0') return 0.0f;
  // The screen back-end's own label font once it exists, so that labels are laid out in the
  // font they are drawn in.
  const float screen_width = XfPresentation::LabelWidth(text);
  if (screen_width >= 0.0f) return screen_width;
  // Before that, the toolkit's Times of the same size, which measures only once the toolkit
  // is connected to the X server. Both measure the text as it is drawn.
  if (fl_get_display() == nullptr) return 0.0f;
  const std::string shown = ToolkitText(text);
  const int pixels = fl_get_string_width(FL_TIMES_STYLE, kLabelFontSize, shown.c_str(),
                                         static_cast<int>(shown.size()));
  return static_cast<float>(pixels) / kPixelsPerMapUnit;
}
