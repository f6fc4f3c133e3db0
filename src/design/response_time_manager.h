// Response-time requirements between two timestamp points, in order of creation. Created on first
// use, never freed.
#ifndef TARVIK_DESIGN_RESPONSE_TIME_MANAGER_H
#define TARVIK_DESIGN_RESPONSE_TIME_MANAGER_H

#include <cstdio>

#include "collections/cltn.h"

class Timestamp;

class ResponseTimeRequirement {
 public:
  ResponseTimeRequirement(Timestamp* first, Timestamp* second, const char* name, int response_time,
                          int percentage);

  // The first timestamp for 1, the second otherwise.
  Timestamp* GetTimestamp(int which) const { return which == 1 ? first_ : second_; }
  const char* Name() const { return name_; }
  int ResponseTime() const { return response_time_; }
  int Percentage() const { return percentage_; }
  void Highlight();
  void Unhighlight();

 private:
  Timestamp* first_;
  Timestamp* second_;
  int response_time_;
  int percentage_;
  char name_[20] = {};
};

class ResponseTimeManager {
 public:
  static ResponseTimeManager* Instance();

  Cltn<ResponseTimeRequirement*>* Requirements() { return &requirements_; }
  void CreateRequirement(Timestamp* first, Timestamp* second);
  void EditRequirement(ResponseTimeRequirement* requirement);
  void EditTimestampRequirements(Timestamp* timestamp);
  ResponseTimeRequirement* FindRequirement(Timestamp* a, Timestamp* b);
  int RequirementAbsent(Timestamp* a, Timestamp* b);
  int TimestampReferenced(Timestamp* timestamp);
  void AddRequirement(Timestamp* first, Timestamp* second, const char* name, int response_time,
                      int percentage);
  void DeleteRequirement(ResponseTimeRequirement* requirement);
  void RemoveTimestampRequirements(Timestamp* timestamp);
  void DeleteAll();
  void SaveXML(FILE* file);
  void GeneratePostScript(FILE* file);

 private:
  ResponseTimeManager() = default;

  Cltn<ResponseTimeRequirement*> requirements_;
};

#endif
