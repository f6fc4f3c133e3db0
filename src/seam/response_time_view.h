// What the response-time requirements ask of their dialogs and of the Performance menu. The
// program installs its toolkit implementation at start-up; until then (and in headless use) one
// that does nothing stands in.
#ifndef TARVIK_SEAM_RESPONSE_TIME_VIEW_H
#define TARVIK_SEAM_RESPONSE_TIME_VIEW_H

class ResponseTimeView {
 public:
  virtual ~ResponseTimeView() = default;

  // Performance menu item "View Response Time Requirements": normal when true, greyed when false.
  virtual void SetResponseTimeMenuActive(bool active) { (void)active; }
  // Opens the list dialog of every requirement.
  virtual void ViewResponseTimeRequirements() {}
};

// Never null.
ResponseTimeView* GetResponseTimeView();
// Null puts back the one that does nothing. The caller keeps ownership.
void SetResponseTimeView(ResponseTimeView* view);

#endif
