// The names a note of the log gives the activities of the model, made the names the model file
// writes: a mend names an activity as it knows it ("A_A1"), and only the writer settles what the
// file calls it ("A_A1_SyncCall", "A_A1_SyncCall_2").
#ifndef TARVIK_LQN_LQN_WRITTEN_NAMES_H
#define TARVIK_LQN_LQN_WRITTEN_NAMES_H

#include <string>
#include <unordered_map>
#include <vector>

class Lqn;
class LqnWriter;

class LqnWrittenNames {
 public:
  // Reads the names of every activity the writer writes; the model must not change after.
  LqnWrittenNames(const Lqn& model, const LqnWriter& writer);

  // The note with each activity's own name, where it stands whole, replaced by the name the
  // file writes. An activity the file does not write keeps its own name, and so does one whose
  // own name another activity of the model shares (the activities of one responsibility reached
  // on several ways, a copy of an activity): which of them a note means is not known here.
  std::string Of(const std::string& note) const;

 private:
  struct Named {
    std::string own;
    std::string written;
  };
  // By the first word of the own name (up to a character an identifier cannot hold), longest
  // first.
  std::unordered_map<std::string, std::vector<Named>> by_first_word_;
};

#endif
