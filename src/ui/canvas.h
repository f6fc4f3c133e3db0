// The drawing canvas of the main window: its back-end, redraw, zoom and scrolling, and its
// handlers of the mouse and the keyboard.
#ifndef TARVIK_UI_CANVAS_H
#define TARVIK_UI_CANVAS_H

#include <forms.h>

struct MainForm;

// Start-up: registers the canvas's X event handlers (Expose, KeyPress, ButtonPress,
// ButtonRelease, MotionNotify, ConfigureNotify, ...) on the main form's canvas.
void InstallCanvasHandlers(MainForm* form);

// Start-up, after the main form is shown: the back pixmap and the screen back-end, made the
// current Presentation and cleared.
void CreateCanvasPresentation(MainForm* form);

// Object callbacks of the main form that belong to the canvas.
void OnMainScale(FL_OBJECT* object, long data);
void OnMainHorizontalScroll(FL_OBJECT* object, long data);
void OnMainVerticalScroll(FL_OBJECT* object, long data);

// Object callback that does nothing: for inputs, texts and choices whose values are read only
// when their dialog is accepted.
void IgnoreObjectEvent(FL_OBJECT* object, long data);

#endif
