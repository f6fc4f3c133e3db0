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
  // The names of every activity the writer writes, read when a note first asks for them (a run
  // with no notes reads none); the model must not change after.
  LqnWrittenNames(const Lqn& model, const LqnWriter& writer) : model_(model), writer_(writer) {}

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
  void ReadNames() const;

  const Lqn& model_;
  const LqnWriter& writer_;
  mutable bool read_ = false;
  // By the first word of the own name (up to a character an identifier cannot hold), longest
  // first.
  mutable std::unordered_map<std::string, std::vector<Named>> by_first_word_;
};

#endif
