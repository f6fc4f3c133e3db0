#include "designfile/recorded_elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One event as a replay hands it back: a start's tag and its name and value pairs, or an end.
struct Event {
  bool start = false;
  const void* tag = nullptr;
  std::vector<std::string> pairs;
  bool operator==(const Event& other) const {
    return start == other.start && tag == other.tag && pairs == other.pairs;
  }
};

void Record(RecordedElements* record, const std::vector<Event>& events) {
  for (const Event& event : events) {
    if (!event.start) {
      record->End();
      continue;
    }
    std::vector<const char*> list;
    for (const std::string& text : event.pairs) list.push_back(text.c_str());
    list.push_back(nullptr);
    record->Start(event.tag, list.data());
  }
}

std::vector<Event> Replayed(RecordedElements* record, int* blocks = nullptr) {
  std::vector<Event> events;
  record->Replay(
      [&events](const void* tag, const char** attributes) {
        Event event;
        event.start = true;
        event.tag = tag;
        for (const char** pair = attributes; *pair != nullptr; pair += 2) {
          event.pairs.emplace_back(pair[0]);
          event.pairs.emplace_back(pair[1]);
        }
        events.push_back(event);
      },
      [&events] { events.push_back(Event()); },
      [blocks] {
        if (blocks != nullptr) ++*blocks;
      });
  return events;
}

// Far more tags and attribute names than the record numbers, a value longer than a block,
// empty values, starts without attributes, and names repeated in one start.
TEST(RecordedElementsTest, ReplaysEveryStartAndEndAsRecordedWhateverTheirNumbersAndSizes) {
  static char tags[400];
  std::vector<Event> events;
  for (int i = 0; i < 70000; ++i) {
    Event start;
    start.start = true;
    start.tag = &tags[i % 400];
    if (i % 7 != 0) {
      start.pairs = {"id", "h" + std::to_string(i), "name " + std::to_string(i), "",
                     "id", std::string(i % 3, 'x')};
    }
    if (i == 500) start.pairs.insert(start.pairs.end(), {"long", std::string(200000, 'v')});
    events.push_back(start);
    if (i % 3 != 0) events.push_back(Event());
  }
  RecordedElements record;
  Record(&record, events);
  int blocks = 0;
  EXPECT_EQ(Replayed(&record, &blocks), events);
  EXPECT_GT(blocks, 2);
  // A replay empties the record; what is recorded after it is all a second replay gives.
  EXPECT_TRUE(Replayed(&record).empty());
  const std::vector<Event> again = {events[1], Event(), events[0], Event()};
  Record(&record, again);
  EXPECT_EQ(Replayed(&record), again);
}

TEST(RecordedElementsTest, ClearForgetsWhatWasRecordedAndItsNames) {
  static char tag_one, tag_two;
  RecordedElements record;
  Record(&record, {{true, &tag_one, {"a", "1"}}, Event()});
  record.Clear();
  const std::vector<Event> events = {{true, &tag_two, {"b", "2", "a", "3"}}, Event()};
  Record(&record, events);
  EXPECT_EQ(Replayed(&record), events);
}

}  // namespace
