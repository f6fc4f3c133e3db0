// The design reader's first pass, besides well-formedness: every id the file defines and every
// reference it makes are collected, so that a file naming something it does not define (or
// holding a number out of range) is refused before the design is touched.
#ifndef TARVIK_DESIGNFILE_DESIGN_FILE_CHECK_H
#define TARVIK_DESIGNFILE_DESIGN_FILE_CHECK_H

#include <functional>
#include <string>

class DesignFileCheck {
 public:
  DesignFileCheck();
  ~DesignFileCheck();
  DesignFileCheck(const DesignFileCheck&) = delete;
  DesignFileCheck& operator=(const DesignFileCheck&) = delete;

  // Expat's element events: `attributes` is Expat's list of name and value pairs ending with a
  // null name, in UTF-8; `place` says where the element stands, for the reason: its line, or a
  // position that the line finder turns into the line once a reason is asked for.
  void Start(const char* name, const char** attributes, long long place);
  void End(const char* name);
  // Turns a place into the line a reason names; without one a place is its line.
  void SetLineFinder(std::function<long long(long long)> finder);

  // After the last event: resolves what could only be resolved at the end. True when the file
  // may be read.
  bool Finish();
  bool Refused() const;
  // The first fault found, one line ("line 12: hyperedge-ref names h99, which this map does not
  // define"); empty when none.
  const std::string& Reason() const;
  // The highest "si" or "so" number of the stubs' entries and exits; -1 when there is none.
  int HighestStubNodeNumber() const;

 private:
  struct State;
  State* state_;
};

#endif
