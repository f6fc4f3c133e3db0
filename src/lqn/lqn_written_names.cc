/*
 * Turns the activity names in a note into the written ones through an index built on the first
 * call of Of and kept for later calls. Of walks the note from left to right, copies separators as
 * they are, and at each word tries only the names that begin with that word.
 */
#include "lqn/lqn_written_names.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_writer.h"

namespace {

bool IdentifierCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The length of the word that begins at `at`.
std::size_t WordLength(const std::string& text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && IdentifierCharacter(text[end])) ++end;
  return end - at;
}

}  // namespace

void LqnWrittenNames::ReadNames() const {
  // How many activities of the model, written or not, hold each own name.
  std::unordered_map<std::string, int> holders;
  const auto count = [&holders](const LqnActivity& activity) { ++holders[activity.Name()]; };
  for (const auto& task : model_.Tasks()) task->ForEachMadeActivity(count);
  for (const auto& task : model_.LeftOutTasks()) task->ForEachMadeActivity(count);
  for (const auto& task : model_.Tasks()) {
    for (const LqnActivity* activity : task->Activities()) {
      const std::string& own = activity->Name();
      const std::size_t word = WordLength(own, 0);
      const std::string written = writer_.NameOf(activity);
      // A name that begins with no identifier character could never be found, since Of looks names
      // up by a word. Shared names are counted over left-out tasks too, so one holder there is
      // enough to drop a name.
      if (word == 0 || holders[own] != 1 || written == own) continue;
      by_first_word_[own.substr(0, word)].push_back(Named{own, written});
    }
  }
  for (auto& [word, named] : by_first_word_) {
    // With "load" and "load map" under the word "load", the longer must be tried first, or "load
    // map" would match as "load".
    std::stable_sort(named.begin(), named.end(),
                     [](const Named& a, const Named& b) { return a.own.size() > b.own.size(); });
  }
}

std::string LqnWrittenNames::Of(const std::string& note) const {
  if (!read_) {
    ReadNames();
    read_ = true;
  }
  std::string result;
  result.reserve(note.size());
  std::size_t at = 0;
  while (at < note.size()) {
    const std::size_t word = WordLength(note, at);
    if (word == 0) {
      result += note[at++];
      continue;
    }
    auto found = by_first_word_.find(note.substr(at, word));
    const Named* match = nullptr;
    if (found != by_first_word_.end()) {
      for (const Named& named : found->second) {
        const std::size_t end = at + named.own.size();
        if (note.compare(at, named.own.size(), named.own) != 0) continue;
        // A name that ends in a letter, digit or "_" stands whole where no such follows it.
        if (end < note.size() && IdentifierCharacter(note[end]) &&
            IdentifierCharacter(named.own.back()))
          continue;
        match = &named;
        break;
      }
    }
    if (match != nullptr) {
      result += match->written;
      at += match->own.size();
    } else {
      // The whole word is passed over, so "A_A1" is never matched inside "XA_A1".
      result.append(note, at, word);
      at += word;
    }
  }
  return result;
}
