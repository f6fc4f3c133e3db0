#pragma once

#include <cstdio>
#include <string>

// A temporary FILE* for the writers under test, read back as one string.
class CapturedFile {
 public:
  CapturedFile() : file_(std::tmpfile()) {}
  ~CapturedFile() {
    if (file_) std::fclose(file_);
  }
  CapturedFile(const CapturedFile&) = delete;
  CapturedFile& operator=(const CapturedFile&) = delete;

  FILE* get() const { return file_; }

  std::string Text() const {
    std::fflush(file_);
    std::fseek(file_, 0, SEEK_END);
    const long size = std::ftell(file_);
    std::rewind(file_);
    // Read whole at once: a model written deep is megabytes long.
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    text.resize(std::fread(&text[0], 1, text.size(), file_));
    return text;
  }

 private:
  FILE* file_;
};
