// The command line. Only a command line of exactly one word besides the program name names a
// design, and the count is taken before the toolkit removes its own options; so
// "tarvik plan.ucm -sync" opens nothing, and neither does "tarvik -sync", whose one word the
// toolkit takes. "--help" prints how to start the program, and an option neither ours nor the
// toolkit's is refused with the same text, both before any display is opened. Kept free of the
// toolkit so the rules can be checked without a display.
#ifndef TARVIK_UI_START_UP_ARGUMENTS_H
#define TARVIK_UI_START_UP_ARGUMENTS_H

#include <cstddef>
#include <string>
#include <string_view>

// How to start the program: printed by "--help" on standard output, and on standard error after
// an unknown option.
inline constexpr char kStartUpUsage[] =
    "Usage: tarvik [toolkit options] [design.ucm]\n"
    "\n"
    "Starts the Use Case Map editor. A design file named as the only word after \"tarvik\"\n"
    "is opened at once; a file whose name starts with '-' is named as ./-name.ucm.\n"
    "\n"
    "Options:\n"
    "  --help             print this text and exit\n"
    "  -display host:n    the X display to open (else $DISPLAY)\n"
    "  -name name         the name the X resources are looked up under\n"
    "  -sync              talk to the X server synchronously\n"
    "  -flhelp            list every option of the XForms toolkit\n"
    "The toolkit's other options (-visual, -depth, -private, -shared, -stdcmap, ...) are\n"
    "taken too.\n"
    "\n"
    "Environment: TARVIK_HOME names the folder of the program's shared files.\n";

// What the command line asks for before the toolkit is started.
enum class StartUpRequest {
  kRun,            // start the editor
  kHelp,           // print kStartUpUsage, end with status 0
  kUnknownOption,  // print kStartUpUsage on standard error, end with status 2
};

// The toolkit's command-line options, and whether each takes the next word as its value. The
// toolkit also takes a shorter form of an option that no other option begins with ("-disp",
// "-sy"), so that form is known too.
struct ToolkitOption {
  std::string_view name;
  bool takes_value;
};
inline constexpr ToolkitOption kToolkitOptions[] = {
    {"-fldebug", true},  {"-flversion", false}, {"-flhelp", false},   {"-name", true},
    {"-display", true},  {"-sync", false},      {"-depth", true},     {"-visual", true},
    {"-private", false}, {"-shared", false},    {"-standard", false}, {"-stdcmap", false},
    {"-double", false},  {"-bw", true},         {"-vid", true},       {"-rgamma", true},
    {"-bgamma", true},   {"-ggamma", true},     {"-bs", false},
};

// The toolkit option `word` stands for, whole or shortened to a beginning only it has; null for
// none.
inline const ToolkitOption* ToolkitOptionNamed(std::string_view word) {
  const ToolkitOption* found = nullptr;
  for (const ToolkitOption& option : kToolkitOptions) {
    if (option.name == word) return &option;
    if (word.size() > 1 && option.name.substr(0, word.size()) == word) {
      if (found != nullptr) return nullptr;  // the beginning of two options
      found = &option;
    }
  }
  return found;
}

// Reads the command line (before the toolkit takes its options out): "--help" (or "-help", "-h")
// anywhere asks for the usage; otherwise the first word starting with '-' that is not a toolkit
// option, nor the value of one, is unknown and is put in `unknown`.
inline StartUpRequest ReadStartUpRequest(int argc, const char* const argv[], std::string& unknown) {
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-help" || word == "-h") return StartUpRequest::kHelp;
  }
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string_view word = argv[i];
    if (word.empty() || word[0] != '-') continue;
    const ToolkitOption* option = ToolkitOptionNamed(word);
    if (option == nullptr) {
      unknown = std::string(word);
      return StartUpRequest::kUnknownOption;
    }
    if (option->takes_value) ++i;
  }
  return StartUpRequest::kRun;
}

// Before the toolkit sees the command line.
inline bool HasSingleWord(int argc) { return argc == 2; }

// After the toolkit took its options: the design to open, or an empty text for none.
inline std::string DesignFileArgument(bool single_word_before, int argc_after,
                                      char* const argv_after[]) {
  if (!single_word_before || argc_after < 2 || argv_after == nullptr || argv_after[1] == nullptr)
    return "";
  return argv_after[1];
}

#endif
