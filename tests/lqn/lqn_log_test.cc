// The log of a run: its notes name activities as the model file writes them, and a name that
// holds a line break stays on its line.
#include <gtest/gtest.h>

#include <string>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_writer.h"
#include "lqn/lqn_written_names.h"
#include "support/captured_file.h"

namespace {

class LqnLogTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetLqnTraceStream(nullptr); }
  void TearDown() override { SetLqnTraceStream(previous_); }
  FILE* previous_ = nullptr;
};

// A reference task calls a server whose activity "check 7" is copied, the copy named as it is;
// the written names carry the words of the call and the connection.
TEST_F(LqnLogTest, NotesNameActivitiesAsTheFileWritesThem) {
  Lqn model;
  LqnTask* client = model.NewRefTask();
  client->NewRefEntry();
  LqnTask* server = model.NewDefaultTask();
  LqnEntry* entry = server->NewEntry();
  LqnActivity* call = client->AppendActivity();
  call->SetSyncCall(entry);
  LqnActivity* check = server->AppendActivity(nullptr, "check 7");
  LqnActivity* copy = server->CopyStep(*check);
  LqnTask::LinkActivities(check, copy);
  server->AddActivity(copy);
  copy->SetReply(entry);
  LqnActivity* unlisted = server->NewActivity(nullptr, "gone");

  LqnWriter writer(model);
  const LqnWrittenNames names(model, writer);
  const std::string call_name = call->Name();
  const std::string check_name = check->Name();
  ASSERT_EQ(std::string(writer.NameOf(call)), call_name + "_SyncCall");
  struct Case {
    std::string note;
    std::string logged;
  };
  for (const Case& c : {
           Case{"Activity " + call_name + ": it calls.",
                "Activity " + call_name + "_SyncCall: it calls."},
           // A longer word is another name; a name is replaced where it stands whole.
           Case{"Activity " + call_name + "2 and " + call_name + "_x.",
                "Activity " + call_name + "2 and " + call_name + "_x."},
           // The copy holds the name of its original: which one a note means is not known.
           Case{"Branch " + check_name + " (h4) works.", "Branch " + check_name + " (h4) works."},
           Case{"Activity " + unlisted->Name() + " is left out.",
                "Activity " + unlisted->Name() + " is left out."},
       }) {
    EXPECT_EQ(names.Of(c.note), c.logged);
  }
}

// A piece of the log ends its lines at its end: a line break or another control character in a
// name is written as a C string writes it, in a log line and in a warning alike.
TEST_F(LqnLogTest, ANameWithALineBreakStaysOnItsLine) {
  CapturedFile log;
  LqnLog(log.get(), "Map%d '%s' has:\n", 3, "two\nlines\r\x01");
  LqnLog(log.get(), "\t%d paths\n\n", 2);
  FILE* const previous = SetLqnWarningLog(log.get());
  LqnWarning("(Warning: component '%s' (id %d) is not defined as a process.)\n", "front\ndesk", 4);
  SetLqnWarningLog(previous);
  EXPECT_EQ(log.Text(),
            "Map3 'two\\nlines\\r\\x01' has:\n\t2 paths\n\n"
            "Warning: component 'front\\ndesk' (id 4) is not defined as a process.\n");
}

}  // namespace
