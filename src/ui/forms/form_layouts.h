// Where the controls stand that are clicked from outside the program, in their forms' pixels: the
// latency bench drives the running editor through the X server and clicks a dialog's close button,
// a line of its list or the first button of a question. Each form's builder places those objects
// by this table and the clicks read it, so that a control moved in its form moves for the clicks
// too (a test checks that each point lands on the object it names). No toolkit type: a program
// that drives the editor includes it without the toolkit.
#ifndef TARVIK_UI_FORMS_FORM_LAYOUTS_H
#define TARVIK_UI_FORMS_FORM_LAYOUTS_H

// An object's box in its form.
struct FormPlace {
  int x, y, w, h;
  // Where a click on it lands: its middle.
  constexpr int MiddleX() const { return x + w / 2; }
  constexpr int MiddleY() const { return y + h / 2; }
};

// A point in a form.
struct FormPoint {
  int x, y;
};

// "Select Map" (and "Select Root Map for Transfer").
struct SelectMapLayout {
  FormPlace maps{12, 77, 456, 114};
  FormPoint second_map{200, 101};  // on the second line of the maps' list, in the lines' font
  FormPlace install{12, 201, 54, 26};
  FormPlace cancel{406, 201, 62, 26};
};
inline constexpr SelectMapLayout kSelectMapLayout{};

// "Global Boolean Variables".
struct BooleanVariablesLayout {
  FormPlace remove_dialog{57, 322, 127, 27};
};
inline constexpr BooleanVariablesLayout kBooleanVariablesLayout{};

// "Scenario Definitions".
struct ScenarioDefinitionsLayout {
  FormPlace remove_dialog{386, 680, 127, 28};
};
inline constexpr ScenarioDefinitionsLayout kScenarioDefinitionsLayout{};

// "Component Attributes".
struct ComponentAttributesLayout {
  FormPlace cancel{266, 630, 90, 30};
};
inline constexpr ComponentAttributesLayout kComponentAttributesLayout{};

// "Edit Responsibility".
struct ResponsibilityLayout {
  FormPlace cancel{313, 550, 82, 30};
};
inline constexpr ResponsibilityLayout kResponsibilityLayout{};

// A box of lines above a row of buttons (the question, the alert, the three-button choice). Each
// of the program's boxes has a smallest size, which it keeps while its lines and its buttons'
// labels fit: there its buttons stand where Button says. A box grows for longer ones, its buttons
// then placed by the same rule at its own size.
struct MessageBoxLayout {
  int width, button_width, button_height, text_height;
  int buttons;
  // The room around the lines and between the buttons.
  static constexpr int kMargin = 13;
  static constexpr int kButtonGap = 9;
  static constexpr int kTextTop = 12;
  static constexpr int kButtonsBelowText = 10;
  static constexpr int kBottomMargin = 12;

  constexpr int ButtonsY() const { return kTextTop + text_height + kButtonsBelowText; }
  constexpr int Height() const { return ButtonsY() + button_height + kBottomMargin; }
  // Button i (from 0): the row of buttons in the middle of the box.
  constexpr FormPlace Button(int i) const {
    const int row = buttons * button_width + (buttons - 1) * kButtonGap;
    return {(width - row) / 2 + i * (button_width + kButtonGap), ButtonsY(), button_width,
            button_height};
  }
};
// The question as it was first drawn: two lines of 28 pixels, two buttons of 224 x 37.
inline constexpr MessageBoxLayout kQuestionLayout{480, 224, 37, 59, 2};
inline constexpr MessageBoxLayout kAlertLayout{400, 100, 30, 28, 1};
// The three-button choice ("Save Options") as compact as the alert, its buttons alike.
inline constexpr MessageBoxLayout kChoiceLayout{400, 110, 30, 28, 3};

#endif
