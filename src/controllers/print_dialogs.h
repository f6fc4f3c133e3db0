// The Print dialog (File, Print): which sections the report holds, its printout options, the maps
// it covers and the printer; and the map-scope chooser, which asks which maps a graphics command
// or the map export writes.
#ifndef TARVIK_CONTROLLERS_PRINT_DIALOGS_H
#define TARVIK_CONTROLLERS_PRINT_DIALOGS_H

#include <functional>
#include <string>

#include "collections/cltn.h"
#include "controllers/dialog_controller.h"
#include "output/report_text.h"

class Map;
class UcmSet;

class PrintDialog : public DialogController {
 public:
  // What the dialog's buttons show.
  struct Choices {
    bool options[kReportOptionCount] = {};
    bool new_page = false;
    bool centred_headings = false;
    bool short_date = false;
    bool full_date = false;
    bool large_fonts = false;
    int scope = 2;
    std::string printer;
  };

  // Every opening starts from the report settings, with the whole design chosen; the printer's
  // name stays as last typed.
  void Open();
  const Choices& Shown() const { return choices_; }
  // The buttons and the printer field as the user left them.
  void SetChoices(const Choices& choices) { choices_ = choices; }
  // "Include Date" and "Include Date/Time" exclude each other; both may be off.
  void PressShortDate(bool on);
  void PressFullDate(bool on);

  // "Print": the report through the spooler; the dialog stays open when it was not printed.
  void PrintToPrinter();
  // "Print to File": the dialog closes and the file selector asks for the file.
  void PrintToFile();
  void Cancel() { Close(); }

 private:
  // The buttons into the report settings.
  void ApplyChoices();
  // The set first, for a UCM-set scope: then `write` with the set's maps.
  void WithChosenMaps(const std::function<void(Cltn<Map*>*)>& write);

  Choices choices_;
};

PrintDialog& ThePrintDialog();

// The default file of "Print to File": the design file's name without its last four characters
// and ".ps" (a name shorter than four characters whole).
std::string DefaultReportFileName();

class MapScopeChooser : public DialogController {
 public:
  // Purpose kOutputMapsForGraphics with the format's display name, or kOutputMapsForExport.
  void Open(int purpose, const std::string& format_name);
  std::string Title() const;
  std::string Prompt() const;
  // "UCM Set ..." only when the design has sets; "All Maps" only for graphics.
  bool UcmSetAvailable() const;
  bool AllMapsOffered() const { return purpose_ != kExport; }
  int Scope() const { return scope_; }
  void SetScope(int scope) { scope_ = scope; }

  // Writes the chosen maps (for a UCM set after the set chooser's answer).
  void Generate();
  void Cancel() { Close(); }

  // Where the graphics command's maps go; the list is handed over.
  void SetGraphicsWriter(std::function<void(Cltn<Map*>*)> writer) {
    graphics_writer_ = std::move(writer);
  }

 private:
  static constexpr int kExport = 1;
  void WriteGraphics(Cltn<Map*>* maps);

  int purpose_ = 0;
  std::string format_name_;
  int scope_ = 0;
  std::function<void(Cltn<Map*>*)> graphics_writer_;
};

MapScopeChooser& TheMapScopeChooser();

#endif
