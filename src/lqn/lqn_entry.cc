#include "lqn/lqn_entry.h"

#include <utility>

LqnEntry::LqnEntry(std::string name, LqnTask* task, int index)
    : name_(std::move(name)), task_(task), index_(index) {}
