/*
 * Hands out one replaceable global view pointer.
 */
#include "seam/response_time_view.h"

namespace {

ResponseTimeView gSilentView;
ResponseTimeView* gResponseTimeView = &gSilentView;

}  // namespace

ResponseTimeView* GetResponseTimeView() { return gResponseTimeView; }

// Only the pointer is stored, so view must outlive its installation.
void SetResponseTimeView(ResponseTimeView* view) {
  gResponseTimeView = view != nullptr ? view : &gSilentView;
}
