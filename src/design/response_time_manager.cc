// The response-time requirements: the list and its lookups. Still to come with the requirement
// dialogs: the dialog openers, the highlight, the design-file block and the report section.
#include "design/response_time_manager.h"

#include <cstring>
#include <vector>

ResponseTimeRequirement::ResponseTimeRequirement(Timestamp* first, Timestamp* second, const char* name,
                                                 int response_time, int percentage)
    : first_(first), second_(second), response_time_(response_time), percentage_(percentage) {
  std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
}

ResponseTimeManager* ResponseTimeManager::Instance() {
  static ResponseTimeManager* instance = new ResponseTimeManager();
  return instance;
}

ResponseTimeRequirement* ResponseTimeManager::FindRequirement(Timestamp* a, Timestamp* b) {
  for (requirements_.Reset(); !requirements_.IsDone(); requirements_.Advance()) {
    ResponseTimeRequirement* requirement = requirements_.CurrentItem();
    Timestamp* first = requirement->GetTimestamp(1);
    Timestamp* second = requirement->GetTimestamp(2);
    if ((first == a && second == b) || (first == b && second == a)) return requirement;
  }
  return nullptr;
}

int ResponseTimeManager::RequirementAbsent(Timestamp* a, Timestamp* b) { return FindRequirement(a, b) == nullptr ? 1 : 0; }

int ResponseTimeManager::TimestampReferenced(Timestamp* timestamp) {
  for (requirements_.Reset(); !requirements_.IsDone(); requirements_.Advance()) {
    ResponseTimeRequirement* requirement = requirements_.CurrentItem();
    if (requirement->GetTimestamp(1) == timestamp || requirement->GetTimestamp(2) == timestamp) return 1;
  }
  return 0;
}

void ResponseTimeManager::AddRequirement(Timestamp* first, Timestamp* second, const char* name, int response_time,
                                         int percentage) {
  requirements_.Add(new ResponseTimeRequirement(first, second, name, response_time, percentage));
}

void ResponseTimeManager::DeleteRequirement(ResponseTimeRequirement* requirement) {
  requirements_.Remove(requirement);
  delete requirement;
}

void ResponseTimeManager::RemoveTimestampRequirements(Timestamp* timestamp) {
  std::vector<ResponseTimeRequirement*> using_it;
  for (requirements_.Reset(); !requirements_.IsDone(); requirements_.Advance()) {
    ResponseTimeRequirement* requirement = requirements_.CurrentItem();
    if (requirement->GetTimestamp(1) == timestamp || requirement->GetTimestamp(2) == timestamp) {
      using_it.push_back(requirement);
    }
  }
  for (ResponseTimeRequirement* requirement : using_it) DeleteRequirement(requirement);
}

void ResponseTimeManager::DeleteAll() {
  while (!requirements_.IsEmpty()) delete requirements_.DetachLast();
}
