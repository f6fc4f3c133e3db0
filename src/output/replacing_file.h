// A file written beside the file it is to replace and renamed into its place only after every
// write succeeded: a failed write leaves the previous file as it was and no temporary behind.
// Every failure says why in a text, and gives the system's error number (its cause).
#ifndef TARVIK_OUTPUT_REPLACING_FILE_H
#define TARVIK_OUTPUT_REPLACING_FILE_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

class ReplacingFile {
 public:
  ReplacingFile() = default;
  // A file neither committed nor discarded is discarded.
  ~ReplacingFile();

  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file beside `target` (beside the file a link points at, for a link).
  // Its stream writes through a buffer large enough that even a large file takes few system
  // calls. False, with the reason in `error`, when it cannot be created.
  bool Open(const std::string& target, std::string* error);
  // Where to write; null unless open.
  FILE* Stream() const { return stream_; }
  // The file to be replaced: the target, or the file it links to.
  const std::string& Target() const { return target_; }
  // Checks every write and closes the temporary, which takes the mode of the file it is to
  // replace. False, with the reason, when a write failed; the temporary is then removed.
  bool Finish(std::string* error);
  // Renames the finished temporary over the target. False, with the reason, when that failed;
  // the temporary is then removed and the target untouched.
  bool Replace(std::string* error);
  // Finish, then Replace.
  bool Commit(std::string* error) { return Finish(error) && Replace(error); }
  // Closes and removes the temporary; the target stays untouched.
  void Discard();
  // The system's error number of the last failure; 0 while nothing failed.
  int Cause() const { return cause_; }

 private:
  // Records the failure of `what` with the error number `number` (EIO when the system gave
  // none) and says why in `error`; returns false.
  bool Fail(const std::string& what, int number, std::string* error);

  std::string target_;
  std::string temporary_;
  FILE* stream_ = nullptr;
  // The stream's buffer, kept from one file to the next.
  std::unique_ptr<char[]> buffer_;
  int cause_ = 0;
};

// Writes the file at `path` safely: `write` fills a new temporary file beside it and returns
// whether it could (stream errors count as failures too), every write and the close are checked,
// then, when `keep_backup`, the previous file is kept as "<path>.bak", and the new file is renamed
// into place with the previous file's mode. True only when the file at `path` now holds
// everything written; on failure the previous file is untouched, `error` says why and `cause`,
// when given, gets the system's error number.
bool WriteFileSafely(const std::string& path, const std::function<bool(FILE*)>& write,
                     bool keep_backup, std::string* error, int* cause = nullptr);

// Why a file could not be saved, in the system's words for `cause` (the error number of a failed
// write): "could not be saved: File too large."; empty when the permissions of the folder or of
// the file refused it, or nothing says why: the caller's own advice about permissions is then the
// right one.
std::string SaveFailureCause(int cause);

// The last part of a path: what follows its last "/", the whole path when it has none.
std::string BaseNameOf(const std::string& path);

// A name (of a map, set or scenario, which may hold any character) made fit to be part of a file
// name in one folder: each "/" and each control character (line breaks, tabs, those of ASCII and
// those beyond it) becomes "_". A null name gives "".
std::string SlashFreeName(const char* name);

#endif
