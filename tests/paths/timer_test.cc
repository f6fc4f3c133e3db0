/*
 * Runs timers and waiting places through editing, loading, saving and reporting on a small map and
 * checks the model after each kind of change. Editing tests queue the dialog's answers first, then
 * run a transformation on the middle point of the main path, which asks whether it applies before
 * it executes, and finally check elements, paths and figures together. Loading tests build timers
 * directly and then call Timer::CreateTimeoutVariables, which settles names and variables for the
 * whole list. The global lists of timers and boolean variables, the display manager's current path
 * and the scripted dialogs are shared state, so a test sets or resets them before it relies on
 * them.
 */
#include "paths/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "logic/logical_expression.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/abort.h"
#include "paths/connect.h"
#include "paths/path_ends_fixture.h"
#include "paths/wait.h"
#include "support/captured_file.h"

namespace {

using T = Transformation;

void Position(Hyperedge* element, float* x, float* y) { element->GetFigure()->GetPosition(x, y); }

std::vector<std::string> VariableNames() {
  std::vector<std::string> names;
  for (int i = 0; i < gBooleanVariables.Size(); ++i)
    names.push_back(gBooleanVariables.GetAtDirect(i)->Name());
  return names;
}

// Names come in list order, so one comparison checks order, count and spelling together. The same
// holds for VariableNames above.
std::vector<std::string> TimerNames() {
  std::vector<std::string> names;
  for (int i = 0; i < gTimers.Size(); ++i) names.push_back(gTimers.GetAtDirect(i)->HyperedgeName());
  return names;
}

// Returns the first match in the graph's order, or null if there is none. With two timers on the
// map it need not find the newer one, so tests that add a second timer keep the pointer that
// Timer::Create returns.
Hyperedge* FindOfType(Hypergraph* graph, int type) {
  Cltn<Hyperedge*>* edges = graph->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    if (edges->GetAtDirect(i)->EdgeType() == type) return edges->GetAtDirect(i);
  }
  return nullptr;
}

}  // namespace

// One drawn path (start, point, end from x 0.2 to 0.6 at y 0.5), current, with its label current;
// a second path below it that can trigger a waiting place.
class TimerTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    // The main path is drawn last so that it is the one left current.
    trigger_ = Draw(0.8f, "trigger");
    main_ = Draw(0.5f, "main");
    ASSERT_EQ(Problems(), "");
  }

  void TearDown() override {
    PathEndsTest::TearDown();
    // The variables sit in a global list that outlives a test. A deletion test leaves "T_DELETED"
    // behind, for example, and without this call a later test that expects an empty list or an
    // exact list of names would fail.
    BooleanVariable::DeleteAll();
  }

  // Checks the model and the figure lists of every live path: each lists its start element's
  // figure first and its end element's last, and every path element's figure is on some path.
  void ExpectConsistent() {
    EXPECT_EQ(Problems(), "");
    Cltn<Path*>* paths = map_->Paths();
    for (int i = 0; i < paths->Size(); ++i) {
      Path* path = paths->GetAtDirect(i);
      // Deleted paths stay in the map's list with their flag set, so both this loop and LivePaths
      // have to pass over them.
      if (path->IsDeleted()) continue;
      // A failed ASSERT leaves only this helper and the calling test goes on. It is fatal here
      // because the lines below dereference both ends.
      ASSERT_NE(path->StartEdge(), nullptr);
      ASSERT_NE(path->EndEdge(), nullptr);
      EXPECT_EQ(path->FirstFigure(), path->StartEdge()->GetFigure()) << "path " << path->Number();
      EXPECT_EQ(path->LastFigure(), path->EndEdge()->GetFigure()) << "path " << path->Number();
    }
  }

  int LivePaths() {
    int count = 0;
    Cltn<Path*>* paths = map_->Paths();
    for (int i = 0; i < paths->Size(); ++i) count += paths->GetAtDirect(i)->IsDeleted() ? 0 : 1;
    return count;
  }

  // Picks the point (its path becomes current, as picking does) and runs the transformation.
  int PerformOn(Hyperedge* element, T code) {
    gDisplayManager->SetCurrentPath(element->GetPath());
    // Asks first with the execute flag off, then runs with it on, so a transformation that refuses
    // is reported and never executed. The result is 0 on refusal, otherwise the changed flag of
    // the second call. That flag is 1 even when the user cancels the timer dialog, so a 1 does not
    // prove that an element was added.
    const Applicability applicable = element->Perform(code, false);
    EXPECT_EQ(applicable, Applicability::kYes) << code;
    if (applicable != Applicability::kYes) return 0;
    return ChangedFlag(element->Perform(code, true));
  }

  Timer* AddTimer(const std::string& name, const std::string& type = "") {
    // The answer must be queued before the transformation runs, because the dialog opens during
    // execution. A test that expects a refused name has to queue one answer for each time the
    // dialog opens.
    Script().QueuePromptTwoFields(true, name, type);
    EXPECT_EQ(PerformOn(main_.point, T::kAddTimer), 1);
    // The search by type is sound only while this is the map's single timer.
    auto* timer = static_cast<Timer*>(FindOfType(Graph(), kEdgeTimer));
    EXPECT_NE(timer, nullptr);
    return timer;
  }

  Wait* AddWait() {
    // No dialog answer is queued, since adding a plain wait asks for nothing.
    EXPECT_EQ(PerformOn(main_.point, T::kAddWait), 1);
    auto* wait = static_cast<Wait*>(FindOfType(Graph(), kEdgeWait));
    EXPECT_NE(wait, nullptr);
    return wait;
  }

  DrawnPath trigger_;
  // Once a timer has been added, main_.point is no longer alive, because the timer takes its
  // place. Tests then reach the elements by walking from main_.start, which stays.
  DrawnPath main_;
};

// ---- Editing steps on small maps

struct EditingCase {
  const char* name;
  // Takes the base fixture because the derived one is declared further down. Run passes itself, so
  // the steps may cast the pointer to TimerEditingTest.
  std::function<void(TimerTest*)> steps;
  const char* walk;  // from the main path's start point
  // Live paths at the end, with the trigger path counted. The map starts with 2, a wait or timer
  // splits the main path and gives 3, and a timeout path gives 4. Deleting the element merges the
  // two halves again and brings the count back to 2.
  int paths;
};

// Makes the protected helpers of TimerTest callable from the steps of a table case. Those steps
// work through a fixture pointer, and C++ does not let a derived test class reach protected base
// members through a pointer of a base type, hence the public forwarding methods.
class TimerEditingTest : public TimerTest {
 public:
  void Run(const EditingCase& c) {
    SCOPED_TRACE(c.name);
    c.steps(this);
    ExpectConsistent();
    EXPECT_EQ(Walk(main_.start), c.walk);
    EXPECT_EQ(LivePaths(), c.paths);
  }
  Timer* DoAddTimer(const std::string& name) { return AddTimer(name); }
  Wait* DoAddWait() { return AddWait(); }
  int DoPerform(Hyperedge* element, T code) { return PerformOn(element, code); }
  void Check() { ExpectConsistent(); }
};

TEST_F(TimerEditingTest, AddingAndDeletingTimersAndWaitsKeepsTheMapWhole) {
  // The walks after a deletion show that the original map does not come back: the deleted element
  // turns into an empty point between the two points that were set around it, so the path has
  // three points where it was drawn with one.
  const EditingCase cases[] = {
      {"add wait", [](TimerTest* t) { static_cast<TimerEditingTest*>(t)->DoAddWait(); },
       "Start -1- Empty Point -0- Wait -1- Empty Point -0- Result", 3},
      {"add and delete wait",
       [](TimerTest* t) {
         auto* self = static_cast<TimerEditingTest*>(t);
         Wait* wait = self->DoAddWait();
         self->Check();
         EXPECT_EQ(self->DoPerform(wait, T::kDeleteWait), 1);
       },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result", 2},
      {"add timer", [](TimerTest* t) { static_cast<TimerEditingTest*>(t)->DoAddTimer("T"); },
       "Start -1- Empty Point -0- Timer -1- Empty Point -0- Result", 3},
      {"add and delete timer",
       [](TimerTest* t) {
         auto* self = static_cast<TimerEditingTest*>(t);
         Timer* timer = self->DoAddTimer("T");
         self->Check();
         EXPECT_EQ(self->DoPerform(timer, T::kDeleteTimer), 1);
       },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result", 2},
      {"add timer and timeout path",
       [](TimerTest* t) {
         auto* self = static_cast<TimerEditingTest*>(t);
         Timer* timer = self->DoAddTimer("T");
         self->Check();
         EXPECT_EQ(self->DoPerform(timer, T::kAddTimeoutPath), 1);
       },
       "Start -1- Empty Point -0- Timer -1- Empty Point -0- Result", 4},
      {"add and delete timeout path, delete timer",
       [](TimerTest* t) {
         auto* self = static_cast<TimerEditingTest*>(t);
         Timer* timer = self->DoAddTimer("T");
         EXPECT_EQ(self->DoPerform(timer, T::kAddTimeoutPath), 1);
         self->Check();
         // The timeout path has to go before the timer, as a timer that still has one refuses to
         // be deleted.
         EXPECT_EQ(self->DoPerform(timer, T::kDeleteTimeoutPath), 1);
         self->Check();
         EXPECT_EQ(self->DoPerform(timer, T::kDeleteTimer), 1);
       },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result", 2},
  };
  for (const EditingCase& c : cases) {
    // The framework has already called SetUp once before the body, so each case first tears that
    // map down and then builds a fresh one. The last SetUp is matched by the framework's own
    // TearDown. In the other order a case would start on top of the map of the case before it.
    TearDown();
    SetUp();
    Run(c);
  }
}

TEST_F(TimerTest, AddWaitStartsTheNextPathAtTheWait) {
  Wait* wait = AddWait();
  ExpectConsistent();
  // A wait belongs to two paths at once. GetPath gives the one that ends at it, while the one that
  // leaves it is reached through the next element. The wait's figure serves as the first figure of
  // the second path, so both curves meet at the same spot. Afterwards no path is current, and code
  // that needs one must set it again.
  Path* before = wait->GetPath();
  Path* after = wait->NextEdge()->GetPath();
  ASSERT_NE(before, after);
  EXPECT_EQ(before->EndEdge(), wait);
  EXPECT_EQ(after->StartEdge(), wait);
  EXPECT_EQ(after->FirstFigure(), wait->GetFigure());
  EXPECT_EQ(main_.end->GetPath(), after);
  EXPECT_EQ(gDisplayManager->CurrentPath(), nullptr);
  EXPECT_EQ(Script().CountOf("PromptTwoFields"), 0);
}

TEST_F(TimerTest, AddTimerIsNotOfferedOnAPointThatLeadsToAConnection) {
  Timer* timer = AddTimer("T");
  // Connecting to the trigger path's middle point gives that point a connection node as a target.
  // A point in that state can be turned into neither a timer nor a wait.
  ASSERT_EQ(timer->Connect(trigger_.point, true), Applicability::kYes);
  EXPECT_EQ(trigger_.point->Perform(T::kAddTimer, false), Applicability::kNo);
  EXPECT_EQ(trigger_.point->Perform(T::kAddWait, false), Applicability::kNo);
}

TEST_F(TimerTest, AnAcceptedTimerTakesThePointsPlaceWithItsVariable) {
  // Outer blanks are dropped and inner runs shrink to one, so "  my   timer " is stored as "my
  // timer". The variable's name is built from the stored form, with the blank turned into an
  // underscore and "_timeout" added.
  Timer* timer = AddTimer("  my   timer ", "slow");
  ExpectConsistent();
  EXPECT_STREQ(timer->HyperedgeName(), "my timer");
  EXPECT_STREQ(timer->WaitType(), "slow");
  EXPECT_EQ(TimerNames(), std::vector<std::string>{"my timer"});
  ASSERT_NE(timer->TimeoutVariable(), nullptr);
  // The variable's name can be written in an expression.
  EXPECT_STREQ(timer->TimeoutVariable()->Name(), "my_timer_timeout");
  EXPECT_EQ(EvaluateLogicalExpression("my_timer_timeout", false), kExpressionFalse);
  EXPECT_TRUE(timer->TimeoutVariable()->IsTimerVariable());
  EXPECT_EQ(timer->PendingEmptyPoint(), nullptr);
  EXPECT_FALSE(Alive(main_.point));
  EXPECT_EQ(timer->NextEdge()->GetPath()->FirstFigure(), timer->GetFigure());
  EXPECT_EQ(Script().LastCall("PromptTwoFields"),
            "PromptTwoFields(Edit Timer Characteristics|Timer Name|Type of Timer||)");
}

TEST_F(TimerTest, ACancelledTimerLeavesThePointAndNothingElse) {
  Script().QueuePromptTwoFields(false);
  // The result is 1 although nothing was added in the end. What tells a cancelled dialog apart is
  // the map: the point is alive, and neither a timer nor a variable is left in the global lists.
  EXPECT_EQ(PerformOn(main_.point, T::kAddTimer), 1);
  ExpectConsistent();
  EXPECT_TRUE(Alive(main_.point));
  EXPECT_EQ(CountOf(kEdgeTimer), 0);
  EXPECT_TRUE(gTimers.IsEmpty());
  EXPECT_TRUE(gBooleanVariables.IsEmpty());
  EXPECT_EQ(LivePaths(), 2);
}

TEST_F(TimerTest, CreateReturnsNullWhenTheDialogIsCancelled) {
  // Create is called directly here, so the test makes the path current itself, which PerformOn
  // does elsewhere. The second call on the same point shows that a cancelled attempt leaves the
  // point fit for use.
  gDisplayManager->SetCurrentPath(main_.path);
  Script().QueuePromptTwoFields(false);
  EXPECT_EQ(Timer::Create(main_.point), nullptr);
  EXPECT_EQ(CountOf(kEdgeTimer), 0);
  Script().QueuePromptTwoFields(true, "T");
  Timer* timer = Timer::Create(main_.point);
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(Alive(timer));
  ExpectConsistent();
}

// ---- The characteristics dialog and the name rule

TEST_F(TimerTest, RefusedNamesAlertAndAskAgain) {
  AddTimer("busy");
  // Drops the dialog logged while "busy" was added, so that the list compared below starts with
  // this Create call.
  Script().Reset();
  Script().QueuePromptTwoFields(true, "   ", "kind");
  Script().QueuePromptTwoFields(true, " busy", "kind 2");
  Script().QueuePromptTwoFields(true, "free", "kind 3");
  gDisplayManager->SetCurrentPath(trigger_.path);
  Timer* timer = Timer::Create(trigger_.point);
  ASSERT_NE(timer, nullptr);
  // Each refusal opens the dialog again, filled with what was entered, after the name has been
  // trimmed. The name of blanks comes back as an empty field beside "kind", and " busy" comes back
  // as "busy" beside "kind 2". The third answer is accepted without an alert, and only that name
  // reaches the timer list.
  EXPECT_EQ(Script().Calls(),
            (std::vector<std::string>{
                "PromptTwoFields(Edit Timer Characteristics|Timer Name|Type of Timer||)",
                "ShowAlert(Error: Empty Timer Name Entered|An empty timer name has been "
                "entered.|Please enter a "
                "unique nonempty name.|)",
                "PromptTwoFields(Edit Timer Characteristics|Timer Name|Type of Timer||kind)",
                "ShowAlert(Error: Duplicate Timer Name Entered|The entered name \"busy\" already "
                "exists for a "
                "timer.|Please enter a unique nonempty name.|)",
                "PromptTwoFields(Edit Timer Characteristics|Timer Name|Type of Timer|busy|kind 2)",
            }));
  EXPECT_STREQ(timer->HyperedgeName(), "free");
  EXPECT_STREQ(timer->WaitType(), "kind 3");
  EXPECT_EQ(TimerNames(), (std::vector<std::string>{"busy", "free"}));
}

TEST_F(TimerTest, ANameIsTestedAsItWillBeStored) {
  AddTimer("abcdefghijklmnopqrs");  // 19 characters, the most a name holds
  gDisplayManager->SetCurrentPath(trigger_.path);
  // The 22 characters are cut to 19 before the test for duplicates, which makes them equal to the
  // existing name. Testing the uncut text would let two timers end up with the same stored name.
  // The queued cancel is needed because the refusal asks again.
  Script().QueuePromptTwoFields(true, "abcdefghijklmnopqrsXYZ");
  Script().QueuePromptTwoFields(false);
  EXPECT_EQ(Timer::Create(trigger_.point), nullptr);
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_EQ(TimerNames(), std::vector<std::string>{"abcdefghijklmnopqrs"});
}

// The bound counts characters: nineteen accented ones are kept, the twentieth goes.
TEST_F(TimerTest, ANameKeepsNineteenCharactersWhateverTheirBytes) {
  std::string accented;
  // Each of these characters takes two bytes, so the kept name is 38 bytes long. A limit of 19
  // bytes would cut through the middle of the tenth character.
  for (int i = 0; i < 19; ++i) accented += "\xC3\xA9";
  AddTimer(accented + "\xE2\x82\xAC");
  EXPECT_EQ(TimerNames(), std::vector<std::string>{accented});
}

TEST_F(TimerTest, EditingRenamesTheTimeoutVariable) {
  Timer* timer = AddTimer("T");
  BooleanVariable* variable = timer->TimeoutVariable();
  // Entering the timer's own name again raises no alert, so the duplicate test leaves out the
  // timer being edited. The rename below changes the existing variable object instead of replacing
  // it, so pointers to it stay valid.
  Script().QueuePromptTwoFields(true, "T");
  EXPECT_EQ(timer->Perform(T::kEditTimerCharacteristics, true), Applicability::kYes);
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);
  EXPECT_STREQ(variable->Name(), "T_timeout");

  Script().QueuePromptTwoFields(true, "U", "t2");
  EXPECT_EQ(timer->Edit(), 1);
  EXPECT_EQ(timer->TimeoutVariable(), variable);
  EXPECT_STREQ(variable->Name(), "U_timeout");
  EXPECT_STREQ(timer->WaitType(), "t2");

  // Cancelling while editing keeps the timer and its last accepted name, unlike cancelling while a
  // timer is being added, which removes it.
  Script().QueuePromptTwoFields(false);
  EXPECT_EQ(timer->Edit(), 1);
  EXPECT_TRUE(Alive(timer));
  EXPECT_STREQ(timer->HyperedgeName(), "U");
}

// ---- Loaded timers: unique names and timeout variables

TEST_F(TimerTest, TimeoutVariablesGetNamesThatAnExpressionCanHold) {
  // Characters that a condition cannot hold become underscores, one per character, so the two
  // bytes of the accented letter give a single one. A leading digit is replaced too: "9 lives"
  // turns into "__lives". Since "a b" has already taken "a_b_timeout", the timer "a_b" has to get
  // a number before the suffix. The hyphen and the later digit in "t-1" are allowed and stay.
  const struct {
    const char* timer;
    const char* variable;
  } cases[] = {
      {"a b", "a_b_timeout"},     {"a_b", "a_b-0_timeout"},        {"9 lives", "__lives_timeout"},
      {"x+y=z", "x_y_z_timeout"}, {"caf\xc3\xa9", "caf__timeout"}, {"t-1", "t-1_timeout"},
  };
  std::vector<Timer*> timers;
  for (const auto& c : cases)
    timers.push_back(new Timer(1, c.timer, 0.1f, 0.1f, nullptr, nullptr, nullptr, nullptr));
  Timer::CreateTimeoutVariables();
  for (std::size_t i = 0; i < timers.size(); ++i) {
    SCOPED_TRACE(cases[i].timer);
    ASSERT_NE(timers[i]->TimeoutVariable(), nullptr);
    EXPECT_STREQ(timers[i]->TimeoutVariable()->Name(), cases[i].variable);
    // Named in a condition, the variable is found (a defined name reads as false when checked).
    EXPECT_EQ(EvaluateLogicalExpression(cases[i].variable, false), kExpressionFalse);
  }
}

TEST_F(TimerTest, LoadedDuplicatesAreRenamedWithTheirVariables) {
  auto* t1 = new Timer(1, "t", 0.1f, 0.1f, nullptr, new BooleanVariable("t_timeout", false),
                       nullptr, nullptr);
  auto* t2 = new Timer(2, "t", 0.2f, 0.1f, nullptr, new BooleanVariable("t_timeout", false),
                       nullptr, nullptr);
  auto* t3 = new Timer(3, "t", 0.3f, 0.1f, nullptr, nullptr, nullptr, nullptr);
  auto* u1 = new Timer(4, nullptr, 0.4f, 0.1f, nullptr, nullptr, nullptr, nullptr);
  auto* u2 = new Timer(5, "", 0.5f, 0.1f, nullptr, nullptr, nullptr, nullptr);
  // The mark is already set once the timer has been built with its variable, before
  // CreateTimeoutVariables runs.
  EXPECT_TRUE(t1->TimeoutVariable()->IsTimerVariable());
  Timer::CreateTimeoutVariables();
  // Of several timers with one name the last keeps it, while the earlier ones are numbered from 0
  // in list order. A null and an empty name both count as unnamed and get "timer" with a number.
  // Variables that were loaded follow the new names, so t1 and t2 no longer share "t_timeout".
  EXPECT_EQ(TimerNames(), (std::vector<std::string>{"t-0", "t-1", "t", "timer1", "timer2"}));
  for (Timer* timer : {t1, t2, t3, u1, u2}) {
    ASSERT_NE(timer->TimeoutVariable(), nullptr);
    EXPECT_EQ(std::string(timer->TimeoutVariable()->Name()),
              std::string(timer->HyperedgeName()) + "_timeout");
    EXPECT_TRUE(timer->TimeoutVariable()->IsTimerVariable());
  }
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"t-0_timeout", "t-1_timeout", "t_timeout",
                                                       "timer1_timeout", "timer2_timeout"}));
}

TEST_F(TimerTest, TheUnnamedCounterGoesOnAndSkipsTakenNames) {
  new Timer(1, "timer1", 0.1f, 0.1f, nullptr, nullptr, nullptr, nullptr);
  new Timer(2, nullptr, 0.2f, 0.1f, nullptr, nullptr, nullptr, nullptr);
  Timer::CreateTimeoutVariables();
  EXPECT_EQ(TimerNames(), (std::vector<std::string>{"timer1", "timer2"}));
  // The second run meets timers that are already named and leaves them alone. The new one gets the
  // next free number, 3.
  new Timer(3, nullptr, 0.3f, 0.1f, nullptr, nullptr, nullptr, nullptr);
  Timer::CreateTimeoutVariables();
  EXPECT_EQ(TimerNames(), (std::vector<std::string>{"timer1", "timer2", "timer3"}));
}

TEST_F(TimerTest, LoadedTimersThatAllHaveVariablesKeepTheirNames) {
  new Timer(1, "t", 0.1f, 0.1f, nullptr, new BooleanVariable("a", false), nullptr, nullptr);
  new Timer(2, "t", 0.2f, 0.1f, nullptr, new BooleanVariable("b", false), nullptr, nullptr);
  // No variable is missing here, so the call changes nothing: the duplicate names stay, and so do
  // variable names that do not follow from the timer's name. In the duplicates test above some
  // timers had no variable, and there the ones that did have one were renamed as well.
  Timer::CreateTimeoutVariables();
  EXPECT_EQ(TimerNames(), (std::vector<std::string>{"t", "t"}));
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TimerTest, SuffixedNamesFitTheNameField) {
  const std::string name = "abcdefghijklmnopqrs";  // 19 characters
  std::vector<Timer*> timers;
  // Twelve timers take the suffix to two digits. The stem is cut so that the whole stays within 19
  // characters: 17 letters and "-0" up to "-9", then 16 letters and "-10". The twelfth timer is
  // the last with the name and keeps it uncut.
  for (int i = 0; i < 12; ++i)
    timers.push_back(new Timer(i, name.c_str(), 0.1f, 0.1f, nullptr, nullptr, nullptr, nullptr));
  Timer::CreateTimeoutVariables();
  std::vector<std::string> names = TimerNames();
  EXPECT_EQ(names[0], "abcdefghijklmnopq-0");
  EXPECT_EQ(names[9], "abcdefghijklmnopq-9");
  EXPECT_EQ(names[10], "abcdefghijklmnop-10");
  EXPECT_EQ(names[11], name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
  }
}

// ---- Deleting

TEST_F(TimerTest, DeletingATimerDropsItsVariableUnlessConditionsNameIt) {
  Timer* kept = AddTimer("T");
  // Raising the count by hand has the effect of a condition that names the variable. Such a
  // variable outlives its timer: it is renamed to "T_DELETED" and loses its timer mark, so the
  // condition still refers to something that exists.
  kept->TimeoutVariable()->IncrementReferenceCount();
  BooleanVariable* variable = kept->TimeoutVariable();
  EXPECT_EQ(PerformOn(kept, T::kDeleteTimer), 1);
  ExpectConsistent();
  EXPECT_TRUE(gTimers.IsEmpty());
  EXPECT_EQ(VariableNames(), std::vector<std::string>{"T_DELETED"});
  EXPECT_FALSE(variable->IsTimerVariable());

  // The second element after the start is the empty point left where the deleted timer was. The
  // timer added there has an unreferenced variable, which disappears with it, so the list holds
  // just the first one in the end.
  Hyperedge* point = main_.start->NextEdge()->NextEdge();
  ASSERT_EQ(point->EdgeType(), kEdgeEmpty);
  gDisplayManager->SetCurrentPath(point->GetPath());
  Script().QueuePromptTwoFields(true, "U");
  ASSERT_EQ(point->Perform(T::kAddTimer, true), Applicability::kYes);
  auto* dropped = static_cast<Timer*>(FindOfType(Graph(), kEdgeTimer));
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->Delete(), 1);
  ExpectConsistent();
  EXPECT_EQ(VariableNames(), std::vector<std::string>{"T_DELETED"});
}

TEST_F(TimerTest, ATimerWithATimeoutPathCannotBeDeleted) {
  Timer* timer = AddTimer("T");
  ASSERT_EQ(PerformOn(timer, T::kAddTimeoutPath), 1);
  EXPECT_EQ(timer->Perform(T::kDeleteTimer, false), Applicability::kNo);
  EXPECT_EQ(timer->Perform(T::kAddTimeoutPath, false), Applicability::kNo);
  // Delete makes the same check itself and returns 0 with the timer untouched, so a direct call
  // cannot leave a timeout path without the timer it starts from.
  EXPECT_EQ(timer->Delete(), 0);
  EXPECT_TRUE(Alive(timer));
  ExpectConsistent();
}

TEST_F(TimerTest, DeletingATriggeredTimerOrWaitRemovesTheConnect) {
  Timer* timer = AddTimer("T");
  ASSERT_EQ(timer->PerformDouble(T::kConnect, trigger_.end, false), Applicability::kYes);
  ASSERT_EQ(timer->PerformDouble(T::kConnect, trigger_.end, true), Applicability::kYes);
  ExpectConsistent();
  EXPECT_EQ(CountOf(kEdgeConnect), 1);
  EXPECT_EQ(PerformOn(timer, T::kDeleteTimer), 1);
  ExpectConsistent();
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
  // The trigger's end point must lose its connection node along with the connect element. The wait
  // below is triggered by this same end point, and a leftover node would still tie it to the
  // deleted timer.
  EXPECT_FALSE(trigger_.end->HasTargetNodeOfType(kNodeConnection));

  Hyperedge* point = main_.start->NextEdge()->NextEdge();
  gDisplayManager->SetCurrentPath(point->GetPath());
  ASSERT_EQ(point->Perform(T::kAddWait, true), Applicability::kYes);
  auto* wait = static_cast<Wait*>(FindOfType(Graph(), kEdgeWait));
  ASSERT_EQ(wait->PerformDouble(T::kConnect, trigger_.end, true), Applicability::kYes);
  ExpectConsistent();
  EXPECT_EQ(wait->Delete(), 1);
  ExpectConsistent();
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
  EXPECT_EQ(CountOf(kEdgeWait), 0);
}

// ---- Connecting triggering path ends

TEST_F(TimerTest, ConnectAndDisconnectATriggeringPathEnd) {
  Timer* timer = AddTimer("T");
  // Connect and disconnect exclude each other: disconnecting is refused until a trigger is
  // attached, and connecting is refused from then until it is detached.
  EXPECT_EQ(timer->PerformDouble(T::kDisconnect, trigger_.end, false), Applicability::kNo);
  ASSERT_EQ(timer->PerformDouble(T::kConnect, trigger_.end, true), Applicability::kYes);
  ExpectConsistent();
  EXPECT_TRUE(timer->HasSourceNodeOfType(kNodeTriggerInput));
  EXPECT_EQ(timer->PerformDouble(T::kConnect, trigger_.point, false),
            Applicability::kNo);  // triggered already
  EXPECT_EQ(timer->PerformDouble(T::kDisconnect, trigger_.end, false), Applicability::kYes);
  ASSERT_EQ(timer->PerformDouble(T::kDisconnect, trigger_.end, true), Applicability::kYes);
  ExpectConsistent();
  EXPECT_FALSE(timer->HasSourceNodeOfType(kNodeTriggerInput));
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
}

TEST_F(TimerTest, AnEndPointSearchedForAsTriggerStopsAtARealTimer) {
  Timer* timer = AddTimer("T");
  ASSERT_EQ(timer->Connect(trigger_.end, true), Applicability::kYes);
  // A counting scan goes on to the timer, while the trigger search returns null whether or not it
  // succeeds. The outcome is in the engine's search_found, which is set only when the timer
  // reached is the search_target.
  EXPECT_EQ(trigger_.end->ScanMSC(kScanCount), timer);
  EXPECT_EQ(trigger_.end->ScanMSC(kScanSearchTrigger), nullptr);
  EXPECT_FALSE(Engine().search_found);
  Engine().search_target = timer;
  EXPECT_EQ(trigger_.end->ScanMSC(kScanSearchTrigger), nullptr);
  EXPECT_TRUE(Engine().search_found);
}

TEST_F(TimerTest, UnknownCodesWarnAndDoNothing) {
  Timer* timer = AddTimer("T");
  // Capturing starts after the timer has been added, so only the two warnings are compared. They
  // carry no line break and therefore run together. The answers to an unknown code differ too: kNo
  // from Perform, kNotOffered from PerformDouble.
  testing::internal::CaptureStdout();
  EXPECT_EQ(timer->Perform(T::kAddPoint, true), Applicability::kNo);
  EXPECT_EQ(timer->PerformDouble(T::kDeleteResponseTimeRequirement, trigger_.end, true),
            Applicability::kNotOffered);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: problem in Timer::Perform... should not get here!"
            "Warning: problem in Timer::PerformDouble... should not get here!");
}

// ---- Timeout path

TEST_F(TimerTest, TheTimeoutPathLeavesTheTimerAndItsEndIsActive) {
  Timer* timer = AddTimer("T");
  // The timer starts out selected and active so that the checks at the end can show both moving to
  // the new end point.
  timer->GetFigure()->SetSelected();
  gDisplayManager->SetActiveFigure(timer->GetFigure());
  float tx, ty;
  Position(timer, &tx, &ty);
  ASSERT_EQ(PerformOn(timer, T::kAddTimeoutPath), 1);
  ExpectConsistent();

  Node* connection = timer->ConnectTargetNode();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(Walk(connection->NextEdge()), "Abort -1- Empty Point -0- Result");
  Hyperedge* empty = connection->NextEdge()->NextEdge();
  Hyperedge* end = empty->NextEdge();
  float x, y;
  Position(empty, &x, &y);
  // The two new elements lie on a diagonal, 0.04 and 0.08 to the right of the timer and as far
  // above it, since y grows downwards.
  EXPECT_FLOAT_EQ(x, tx + 0.04f);
  EXPECT_FLOAT_EQ(y, ty - 0.04f);
  Position(end, &x, &y);
  EXPECT_FLOAT_EQ(x, tx + 0.08f);
  EXPECT_FLOAT_EQ(y, ty - 0.08f);
  Path* timeout = empty->GetPath();
  // The abort element stands between the timer and the empty point in the model, yet the path
  // counts the timer as its start and draws from the timer's figure.
  EXPECT_EQ(timeout->StartEdge(), timer);
  EXPECT_EQ(timeout->FirstFigure(), timer->GetFigure());
  EXPECT_EQ(timeout->EndEdge(), end);
  EXPECT_STREQ(empty->GetPathLabel()->GetLabel(), "-");
  EXPECT_EQ(gDisplayManager->CurrentPath(), nullptr);
  EXPECT_EQ(gDisplayManager->ActiveFigure(), end->GetFigure());
  EXPECT_TRUE(end->GetFigure()->IsSelected());
  EXPECT_FALSE(timer->GetFigure()->IsSelected());
  EXPECT_FALSE(gDisplayManager->Selection()->Includes(timer->GetFigure()));

  EXPECT_EQ(timer->TimeoutPathEnd(), end);
  EXPECT_EQ(Walk(main_.start), "Start -1- Empty Point -0- Timer -1- Empty Point -0- Result");
}

TEST_F(TimerTest, DeleteTimeoutPathNeedsAPathEndingAtAnEndPoint) {
  Timer* timer = AddTimer("T");
  ASSERT_EQ(PerformOn(timer, T::kAddTimeoutPath), 1);
  EXPECT_EQ(timer->Perform(T::kDeleteTimeoutPath, false), Applicability::kYes);
  Hyperedge* empty = timer->ConnectTargetNode()->NextEdge()->NextEdge();
  Path* timeout = empty->GetPath();
  timeout->SetEndEdge(empty);  // as when the path has been extended into a fork
  EXPECT_EQ(timer->Perform(T::kDeleteTimeoutPath, false), Applicability::kNo);
  // The true end is put back before the deletion runs, because the path qualifies only while it
  // ends at an end point. The deletion then removes three elements: the abort, the empty point and
  // the end point.
  timeout->SetEndEdge(empty->NextEdge());

  const int elements = Graph()->Edges()->Size();
  ASSERT_EQ(timer->Perform(T::kDeleteTimeoutPath, true), Applicability::kYes);
  ExpectConsistent();
  EXPECT_FALSE(timer->HasTimeoutPath());
  EXPECT_EQ(Graph()->Edges()->Size(), elements - 3);
  EXPECT_EQ(CountOf(kEdgeAbort), 0);
  EXPECT_EQ(timer->Perform(T::kDeleteTimeoutPath, false), Applicability::kNo);
  EXPECT_EQ(timer->Perform(T::kAddTimeoutPath, false), Applicability::kYes);
}

TEST_F(TimerTest, MovingATimerMarksEveryOutgoingPathChanged) {
  Timer* timer = AddTimer("T");
  ASSERT_EQ(PerformOn(timer, T::kAddTimeoutPath), 1);
  Path* after = timer->NextEdge()->GetPath();
  Path* timeout = timer->ConnectTargetNode()->NextEdge()->NextEdge()->GetPath();
  // Recalculating clears the changed flags left over from the edits, so the flags seen at the end
  // can only come from UpdateOutgoingPaths. Both paths start at the timer's figure, and both need
  // redrawing when it moves.
  after->Recalculate();
  timeout->Recalculate();
  ASSERT_FALSE(after->IsChanged());
  timer->UpdateOutgoingPaths();
  EXPECT_TRUE(after->IsChanged());
  EXPECT_TRUE(timeout->IsChanged());
}

// ---- Design file, report and performance data

TEST_F(TimerTest, TheWaitingPlaceElementOfATimer) {
  auto* variable = BooleanVariable::CreateFromFile(7, "T_timeout", 0);
  // The variable is written by its number, 7 giving "bv7", and not by its name. The wait type and
  // the condition are escaped, as a raw "<" or "&" would break the attribute.
  auto& timer = *new Timer(1, "T", 0.5f, 0.5f, nullptr, variable, "a<b", "bv3 & bv7");
  CapturedFile file;
  timer.SaveXMLDetails(file.get());
  EXPECT_EQ(file.Text(),
            "<waiting-place timer=\"yes\" timeout-variable=\"bv7\" wait-type=\"a&lt;b\" "
            "logical-condition=\"bv3 &amp; bv7\" >\n"
            "</waiting-place>\n");
  EXPECT_EQ(XMLIndentation(), 0);
}

TEST_F(TimerTest, TheWaitingPlaceElementOfAWaitOmitsABlankType) {
  auto& wait = *new Wait(1, "W", 0.5f, 0.5f, nullptr, "   ", nullptr);
  char text[] = "ready";
  wait.AddPrecondition(ConditionManager::NewText(text));
  CapturedFile file;
  // One level of indentation shows that the opening and closing tags both follow the current
  // depth, three blanks here. The precondition nested between them is checked only for being
  // there.
  IndentXML();
  wait.SaveXMLDetails(file.get());
  OutdentXML();
  const std::string written = file.Text();
  EXPECT_EQ(written.substr(0, written.find('\n') + 1), "   <waiting-place timer=\"no\" >\n");
  EXPECT_NE(written.find("precondition"), std::string::npos);
  EXPECT_EQ(written.substr(written.rfind("   </waiting-place>")), "   </waiting-place>\n");
}

TEST_F(TimerTest, ReportContentAndSection) {
  auto& timer = *new Timer(1, "T", 0.5f, 0.5f, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(timer.HasReportContent());
  CapturedFile nothing;
  timer.GeneratePostScriptDescription(nothing.get());
  EXPECT_EQ(nothing.Text(), "");
  // A type made only of blanks counts as no content, the same as none at all.
  timer.SetWaitType("  ");
  EXPECT_FALSE(timer.HasReportContent());
  timer.SetWaitType("slow (1)");
  EXPECT_TRUE(timer.HasReportContent());
  CapturedFile file;
  timer.GeneratePostScriptDescription(file.get());
  // The expected text takes the font size from the setting, so changing that size does not break
  // the test. The parentheses in the type come out with backslashes because they delimit strings
  // in PostScript.
  const std::string size = std::to_string(gReportTextSize);
  EXPECT_EQ(file.Text(), size + " rom (Timer Point - ) S\n" + size + " bol (T ) P\n" + size +
                             " rom\n1 IN ID (Timer Type - ) S \n" + size +
                             " bol (slow \\(1\\) ) P OD\n");

  auto& wait = *new Wait(2, "W", 0.5f, 0.5f, "why", nullptr, nullptr);
  EXPECT_TRUE(wait.HasReportContent());
}

TEST_F(TimerTest, TimersAndWaitsWriteNoPerformanceData) {
  // Both elements have a wait type, so the empty output shows that it is left out of the
  // performance data and not merely absent.
  auto& timer = *new Timer(1, "T", 0.5f, 0.5f, nullptr, nullptr, "x", nullptr);
  auto& wait = *new Wait(2, "W", 0.5f, 0.5f, nullptr, "y", nullptr);
  CapturedFile file;
  timer.SavePerformanceData(file.get());
  wait.SavePerformanceData(file.get());
  EXPECT_EQ(file.Text(), "");
}
