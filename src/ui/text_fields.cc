#include "ui/text_fields.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

bool* gProbeFoundText = nullptr;

int ProbeSelection(FL_OBJECT*, long, const void* data, long size) {
  if (gProbeFoundText != nullptr) *gProbeFoundText = data != nullptr && size > 0;
  return 0;
}

bool CutBufferHasText(Display* display) {
  int size = 0;
  char* bytes = XFetchBuffer(display, &size, 0);
  if (bytes == nullptr) return false;
  XFree(bytes);
  return size > 0;
}

bool SelectionHasText(FL_OBJECT* field) {
  Display* display = fl_get_display();
  const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
  // Without an owner the toolkit pastes the cut buffer.
  if (owner == None) return CutBufferHasText(display);
  // Another program's selection: the toolkit asks that program and pastes what comes back,
  // which may be nothing.
  if (fl_win_to_form(owner) == nullptr) return true;
  // Our own selection: the toolkit answers a request for it at once from what it keeps. An
  // answer that has not come by the time the request returns counts as nothing.
  bool found = false;
  gProbeFoundText = &found;
  fl_request_clipboard(field, XA_STRING, ProbeSelection);
  gProbeFoundText = nullptr;
  return found;
}

int GuardPaste(FL_OBJECT* field, int event, FL_Coord, FL_Coord, int key, void*) {
  if (event != FL_PUSH || key != FL_MIDDLE_MOUSE) return 0;
  return SelectionHasText(field) ? 0 : FL_PREEMPT;
}

}  // namespace

FL_OBJECT* AddTextField(int type, FL_Coord x, FL_Coord y, FL_Coord w, FL_Coord h,
                        const char* label) {
  FL_OBJECT* field = fl_add_input(type, x, y, w, h, label);
  fl_set_object_prehandler(field, GuardPaste);
  return field;
}

void GuardTextFields(FL_FORM* form) {
  if (form == nullptr) return;
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
    if (object->objclass == FL_INPUT) fl_set_object_prehandler(object, GuardPaste);
}
