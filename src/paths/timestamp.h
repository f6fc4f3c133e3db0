// A timestamp point: an end of response-time requirements.
#ifndef TARVIK_PATHS_TIMESTAMP_H
#define TARVIK_PATHS_TIMESTAMP_H

#include "collections/text_encoding.h"
#include "paths/hyperedge.h"

class Empty;

class Timestamp : public Hyperedge {
 public:
  static constexpr int kMaxNameLength = 19;

  // Editing: the timestamp point dialog opens at once.
  Timestamp();
  // Loader: `orientation` in degrees (0, 90, 180, 270); `reference` 0 previous, 1 next.
  Timestamp(int load_number, const char* name, float x, float y, const char* description,
            int orientation, int reference);
  ~Timestamp() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override;
  int EdgeType() const override { return kEdgeTimestamp; }
  void SaveXMLDetails(FILE* file) override;
  const char* HyperedgeName() override { return name_; }
  bool HasName() override { return true; }
  int Delete() override;

  const char* Name() const { return name_; }
  void SetName(const char* name);  // at most 19 characters; null changes nothing
  int Reference() const { return reference_; }
  void SetReference(int reference) { reference_ = reference; }

  Applicability EditTimestampPoint(bool execute);
  Applicability ViewResponseTimes(bool execute);
  Applicability DeleteTimestampPoint(bool execute);
  Applicability CreateRequirement(Hyperedge* other, bool execute);
  Applicability EditRequirement(Hyperedge* other, bool execute);
  Applicability DeleteRequirement(Hyperedge* other, bool execute);

 private:
  char name_[Utf8Room(kMaxNameLength)] = {};
  int reference_ = 0;
};

// The empty point's "Add Timestamp Point": applies unless the point leads to a connection; puts a
// new timestamp point in the empty point's place.
Applicability AddTimestampPointAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_TIMESTAMP_H
