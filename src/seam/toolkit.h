// The boxes the model asks the user through: alert, message, one-line input, three-button choice,
// pop-up menu and file selector. Model code calls these; it never sees the toolkit.
// The program links the XForms definitions, the tests a scripted one that records each call.
// Every text is the model's UTF-8, both ways: what the toolkit cannot show it shows as "?", and
// a typed answer keeps the characters of the default text the user left alone.
#ifndef TARVIK_SEAM_TOOLKIT_H
#define TARVIK_SEAM_TOOLKIT_H

#include <cstddef>
#include <string>
#include <vector>

// The alert box: window title plus up to three lines, waits for "Dismiss". The box grows to show
// every line whole, breaking a long one at blanks and shortening a long file name in its middle.
void ShowAlert(const std::string& title, const std::string& line1, const std::string& line2 = "",
               const std::string& line3 = "");

// The message box, titled "Message": three lines, shown as the alert's, and an "Ok" button; waits
// until it is pressed.
void ShowMessage(const std::string& line1, const std::string& line2 = "",
                 const std::string& line3 = "");

// The one-line input box with its prompt and default text; its field takes at most
// max_characters characters (0: any number), the limit of what is asked for. True and the typed
// text on OK (or Return); false on Cancel, with answer untouched.
bool InputText(const std::string& prompt, const std::string& default_text, std::string& answer,
               std::size_t max_characters = 0);

// The three-button choice box with its window title, centred on the screen and as large as its
// texts need; every other window waits for it. The message may hold line ends. default_button
// (1, 2 or 3) is the one Return presses. Returns the button pressed, 1 to 3.
int ChooseOfThree(const std::string& title, const std::string& message, const std::string& button1,
                  const std::string& button2, const std::string& button3, int default_button = 1);

struct PopUpEntry {
  std::string text;
  bool greyed = false;  // shown but cannot be chosen
};

// A pop-up menu at the pointer: the title, then the entries in order. Returns the chosen
// entry's position counted from 1 (greyed entries count too), or 0 when it was dismissed.
int PopUpMenu(const std::string& title, const std::vector<PopUpEntry>& entries);

// The toolkit's file selector, titled `title`, with its prompt, starting directory (empty for the
// current one), file pattern and default file name, proposed chosen whole so that a name typed
// replaces it. True and the chosen full path when a file was chosen; false on Cancel, with chosen
// untouched. Ready with no file name (the field empty, or a folder that is not there, typed with
// its "/") is no answer: an alert says a file must be chosen, and the selector shows again. Paths
// and file names, both ways, are in the system's own encoding, as the file system holds them.
bool ChooseFile(const std::string& title, const std::string& prompt, const std::string& directory,
                const std::string& pattern, const std::string& default_name, std::string& chosen);
// Makes the file selector read its directory again next time (after we wrote a file into it).
void ForgetFileSelectorCache();

#endif
