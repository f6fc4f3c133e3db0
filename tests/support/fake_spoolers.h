// Fake "lpr" and "lp" in a folder put first on PATH: each records its arguments (one a line), the
// mode of the file on its standard input and that input, then ends with the status chosen.
#ifndef TARVIK_TESTS_SUPPORT_FAKE_SPOOLERS_H
#define TARVIK_TESTS_SUPPORT_FAKE_SPOOLERS_H

#include <string>

class FakeSpoolers {
 public:
  // PATH and TMPDIR lead into `folder` until destroyed.
  explicit FakeSpoolers(const std::string& folder);
  ~FakeSpoolers();
  FakeSpoolers(const FakeSpoolers&) = delete;
  FakeSpoolers& operator=(const FakeSpoolers&) = delete;

  void Install(const std::string& name, int status);
  // PATH leads into the folder alone: a program not installed there is found nowhere.
  void HideOtherPrograms();
  // "<name>.args", "<name>.mode" or "<name>.input" as recorded; "(not run)" when absent.
  std::string Recorded(const std::string& what) const;
  // Forgets what was recorded.
  void Clear() const;
  // Temporary report files left in the folder.
  int LeftOverReports() const;

 private:
  std::string folder_;
  std::string saved_path_;
};

#endif
