#include "output/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stream's buffer: a design of a hundred thousand elements (40 MB) in some six hundred
// writes. Kept below the size the C library maps apart (128 KB): a buffer mapped and unmapped at
// every save moved that threshold and left the edits after a save slower by some 10 ms.
constexpr std::size_t kStreamBufferSize = std::size_t{1} << 16;

// The cause of a failure: the system's error number, EIO when it gave none.
int CauseOf(int error_number) { return error_number != 0 ? error_number : EIO; }

std::string Reason(const std::string& what, int error_number) {
  return what + ": " + std::strerror(CauseOf(error_number));
}

// Says why `what` failed in `error` and gives the cause in `cause`; returns false.
bool Failed(const std::string& what, int error_number, std::string* error, int* cause) {
  *error = Reason(what, error_number);
  *cause = CauseOf(error_number);
  return false;
}

std::string DirectoryOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writing through a symbolic link replaces the file it points at and keeps the link.
std::string FollowLink(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// The mode of the file replaced, or that of a new file under the process's umask.
mode_t ModeFor(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

// Why the user may not replace the file at `path`, 0 when they may (or there is none): the file's
// own permission decides, not the folder's, which would let the rename through. A file without a
// write bit for anyone is refused to everybody, root included, whom the system lets write it.
int RefusalToReplace(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return 0;
  if ((info.st_mode & 0222) == 0) return EACCES;
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return CauseOf(errno);
  return 0;
}

}  // namespace

std::string BaseNameOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReplacingFile::~ReplacingFile() { Discard(); }

bool ReplacingFile::Fail(const std::string& what, int number, std::string* error) {
  return Failed(what, number, error, &cause_);
}

bool ReplacingFile::Open(const std::string& target, std::string* error) {
  Discard();
  cause_ = 0;
  target_ = FollowLink(target);
  if (const int refusal = RefusalToReplace(target_))
    return Fail("cannot replace " + target_, refusal, error);
  const std::string pattern_text = DirectoryOf(target_) + "/." + BaseNameOf(target_) + ".XXXXXX";
  std::vector<char> pattern(pattern_text.begin(), pattern_text.end());
  pattern.push_back('\0');
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0)
    return Fail("cannot create a temporary file in " + DirectoryOf(target_), errno, error);
  temporary_ = pattern.data();
  stream_ = fdopen(descriptor, "w");
  if (stream_ == nullptr) {
    const int failure = errno;
    close(descriptor);
    unlink(temporary_.c_str());
    const std::string temporary = temporary_;
    temporary_.clear();
    return Fail("cannot open " + temporary, failure, error);
  }
  if (buffer_ == nullptr) buffer_.reset(new char[kStreamBufferSize]);
  // Without the large buffer the stream keeps its own: slower, never wrong.
  std::setvbuf(stream_, buffer_.get(), _IOFBF, kStreamBufferSize);
  return true;
}

bool ReplacingFile::Finish(std::string* error) {
  if (stream_ == nullptr) {
    *error = "the file " + target_ + " was not open";
    cause_ = EBADF;
    return false;
  }
  errno = 0;
  bool ok = std::ferror(stream_) == 0 && std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
  int failure = errno;
  if (std::fclose(stream_) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  stream_ = nullptr;
  if (!ok) {
    Discard();
    return Fail("cannot write " + target_, failure, error);
  }
  // The temporary is private; the new file gets the mode of the one it replaces. Should that
  // fail, the complete file keeps the private mode, which loses nothing.
  chmod(temporary_.c_str(), ModeFor(target_));
  return true;
}

bool ReplacingFile::Replace(std::string* error) {
  if (stream_ != nullptr || temporary_.empty()) {
    *error = "the file " + target_ + " was not finished";
    cause_ = EBADF;
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int failure = errno;
    Discard();
    return Fail("cannot replace " + target_, failure, error);
  }
  temporary_.clear();
  return true;
}

void ReplacingFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

namespace {

bool CopyFile(const std::string& from, const std::string& to, mode_t mode, std::string* error,
              int* cause) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return Failed("cannot read " + from, errno, error, cause);
  const int descriptor = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  FILE* out = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
  if (out == nullptr) {
    const int failure = errno;
    if (descriptor >= 0) close(descriptor);
    std::fclose(in);
    return Failed("cannot create " + to, failure, error, cause);
  }
  char block[8192];
  std::size_t count;
  bool ok = true;
  errno = 0;
  while ((count = std::fread(block, 1, sizeof block, in)) > 0) {
    if (std::fwrite(block, 1, count, out) != count) {
      ok = false;
      break;
    }
  }
  ok = ok && std::ferror(in) == 0;
  int failure = errno;
  std::fclose(in);
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok) return true;
  unlink(to.c_str());
  return Failed("cannot write " + to, failure, error, cause);
}

// The previous file stays as "<path>.bak": a second name for the same file when the file system
// allows it, else a copy.
bool KeepBackup(const std::string& path, std::string* error, int* cause) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return true;  // nothing to keep
  const std::string backup = path + ".bak";
  if (unlink(backup.c_str()) != 0 && errno != ENOENT)
    return Failed("cannot replace " + backup, errno, error, cause);
  if (link(path.c_str(), backup.c_str()) == 0) return true;
  return CopyFile(path, backup, info.st_mode & 07777, error, cause);
}

}  // namespace

bool WriteFileSafely(const std::string& path, const std::function<bool(FILE*)>& write,
                     bool keep_backup, std::string* error, int* cause) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  int ignored_cause = 0;
  if (cause == nullptr) cause = &ignored_cause;
  *cause = 0;
  if (path.empty()) {
    *error = "no file name given";
    *cause = ENOENT;
    return false;
  }
  ReplacingFile file;
  bool written = file.Open(path, error);
  if (written) {
    errno = 0;
    if (!write(file.Stream())) return Failed("cannot write " + file.Target(), errno, error, cause);
  }
  written = written && file.Finish(error);
  if (written && keep_backup && !KeepBackup(file.Target(), error, cause)) return false;
  written = written && file.Replace(error);
  if (!written) *cause = file.Cause();
  return written;
}

std::string SaveFailureCause(int cause) {
  if (cause == 0 || cause == EACCES || cause == EPERM) return "";
  return "could not be saved: " + std::string(std::strerror(cause)) + ".";
}

std::string SlashFreeName(const char* name) {
  std::string text;
  if (name == nullptr) return text;
  for (const char* c = name; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    const auto next = static_cast<unsigned char>(c[1]);
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      // A control character beyond ASCII, written in UTF-8 as two bytes.
      text += '_';
      ++c;
    } else if (byte == '/' || byte < 0x20 || byte == 0x7F) {
      text += '_';
    } else {
      text += *c;
    }
  }
  return text;
}
