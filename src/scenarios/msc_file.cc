/*
 * Writes a text through a temporary made by mkstemp and a rename; each failure after the temporary
 * exists removes it again and turns the errno of the failed step into the reason.
 */
#include "scenarios/msc_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string Reason(const std::string& what, int error_number) {
  return what + ": " + std::strerror(error_number);
}

}  // namespace

bool WriteTextFileSafely(const std::string& path, const std::string& text, std::string* why) {
  std::string ignored;
  std::string& reason = why != nullptr ? *why : ignored;
  std::vector<char> temporary(path.begin(), path.end());
  const char suffix[] = ".XXXXXX";
  // sizeof counts the closing zero, so the buffer is a C string that mkstemp can fill in place:
  // a.msc becomes a.msc.XXXXXX.
  temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    reason = Reason("cannot create a file beside " + path, errno);
    return false;
  }
  const std::string temporary_path = temporary.data();
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    // The reason is built before close and unlink, which may change errno.
    reason = Reason("cannot write " + temporary_path, errno);
    close(descriptor);
    unlink(temporary_path.c_str());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
  // Kept now, since the calls that follow may change errno.
  int error_number = errno;
  // Readable as any new file of the user's would be (mkstemp makes it private).
  const mode_t mask = umask(022);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
  // fclose runs even after a failed write, so the stream is released; its errno counts only when
  // nothing failed earlier.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error_number = errno;
  }
  if (!ok) {
    reason = Reason("cannot write " + path, error_number != 0 ? error_number : EIO);
    unlink(temporary_path.c_str());
    return false;
  }
  if (std::rename(temporary_path.c_str(), path.c_str()) != 0) {
    reason = Reason("cannot replace " + path, errno);
    unlink(temporary_path.c_str());
    return false;
  }
  return true;
}
