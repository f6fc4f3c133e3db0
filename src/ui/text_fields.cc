#include "ui/text_fields.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <cstring>

namespace {

// The toolkit keeps what its fields copy in cut buffer 0 and pastes from there whenever the
// selection is its own or has no owner. A word or line chosen with a double or triple click is
// copied with the byte after it, which at the end of a field's text is the text's terminating
// zero; pasted, that byte leaves the field's cursor past the end of its text, and the next keys
// typed write beyond it. The buffer is therefore cut at its first zero byte before a paste.
// Whether any text is left.
bool CutBufferHasText(Display* display) {
  int size = 0;
  char* bytes = XFetchBuffer(display, &size, 0);
  if (bytes == nullptr) return false;
  const void* zero = std::memchr(bytes, '\0', static_cast<std::size_t>(size));
  if (zero != nullptr) {
    size = static_cast<int>(static_cast<const char*>(zero) - bytes);
    XStoreBuffer(display, bytes, size, 0);
  }
  XFree(bytes);
  return size > 0;
}

bool SelectionHasText() {
  Display* display = fl_get_display();
  const Window owner = XGetSelectionOwner(display, XA_PRIMARY);
  // Without an owner the toolkit pastes the cut buffer.
  if (owner == None) return CutBufferHasText(display);
  // Another program's selection: the toolkit asks that program and pastes what comes back,
  // which may be nothing.
  if (fl_win_to_form(owner) == nullptr) return true;
  // Our own selection, made in this window or another of the program's: the toolkit answers for
  // it from the cut buffer, where it keeps what its fields copy.
  return CutBufferHasText(display);
}

int GuardPaste(FL_OBJECT* field, int event, FL_Coord x, FL_Coord y, int key, void* xevent) {
  if (event != FL_PUSH || key != FL_MIDDLE_MOUSE) return 0;
  if (!SelectionHasText()) return FL_PREEMPT;
  // The toolkit pastes at the field's cursor, over the text chosen in the field. A paste goes
  // where the middle button is clicked and replaces nothing, as X users expect: the toolkit's own
  // handling of a left press there puts the cursor at the click and lets go of the chosen text
  // (the copy stays), and the paste follows.
  field->handle(field, FL_PUSH, x, y, FL_LEFT_MOUSE, xevent);
  return 0;
}

// A word or line chosen with a double or triple click is copied by the toolkit with the byte
// after it: a blank, a line end, or the text's terminating zero. The copy becomes the chosen text
// alone.
int CopyChosenTextAlone(FL_OBJECT* field, int event, FL_Coord, FL_Coord, int, void*) {
  if (event != FL_DBLCLICK && event != FL_TRPLCLICK) return 0;
  int begin = -1;
  int end = -1;
  fl_get_input_selected_range(field, &begin, &end);
  const char* text = fl_get_input(field);
  if (text == nullptr || begin < 0 || end <= begin ||
      static_cast<std::size_t>(end) > std::strlen(text))
    return 0;
  XStoreBuffer(fl_get_display(), text + begin, end - begin, 0);
  return 0;
}

void Guard(FL_OBJECT* field) {
  fl_set_object_prehandler(field, GuardPaste);
  fl_set_object_posthandler(field, CopyChosenTextAlone);
}

}  // namespace

FL_OBJECT* AddTextField(int type, FL_Coord x, FL_Coord y, FL_Coord w, FL_Coord h,
                        const char* label) {
  FL_OBJECT* field = fl_add_input(type, x, y, w, h, label);
  Guard(field);
  return field;
}

void GuardTextFields(FL_FORM* form) {
  if (form == nullptr) return;
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
    if (object->objclass == FL_INPUT) Guard(object);
}
