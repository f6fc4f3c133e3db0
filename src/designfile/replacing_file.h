// A file written beside the file it is to replace and renamed into its place only after every
// write succeeded: a failed write leaves the previous file as it was and no temporary behind.
#ifndef TARVIK_DESIGNFILE_REPLACING_FILE_H
#define TARVIK_DESIGNFILE_REPLACING_FILE_H

#include <cstdio>
#include <string>

class ReplacingFile {
 public:
  ReplacingFile() = default;
  // A file neither committed nor discarded is discarded.
  ~ReplacingFile();

  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file beside `target` (beside the file a link points at, for a link).
  // False, with the reason in `error`, when it cannot be created.
  bool Open(const std::string& target, std::string* error);
  // Where to write; null unless open.
  FILE* Stream() const { return stream_; }
  // Checks every write, closes the temporary and renames it over the target, which takes the
  // mode of the file it replaces. False, with the reason, when any of it failed; the temporary
  // is then removed and the target untouched.
  bool Commit(std::string* error);
  // Closes and removes the temporary; the target stays untouched.
  void Discard();

 private:
  std::string target_;
  std::string temporary_;
  FILE* stream_ = nullptr;
};

#endif
