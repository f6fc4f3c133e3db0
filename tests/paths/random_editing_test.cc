// Long random runs of editing on a small map and on a large one: each step selects a random
// element (or pair), asks the transformation manager's pop-up what it offers and picks one entry,
// answers every prompt the transformation may raise from a generous queue, redraws the map, and
// checks the whole map (path model, figures and splines, the spatial index of the figures). The
// index's answers (picking, rubber band) are compared with walks of the figure list after every
// step. The large map holds a few thousand elements on long and short paths, so that the lists
// are long enough to keep their indexes and an index or position that goes stale shows.
//
// By hand: TARVIK_RANDOM_TRACE=1 prints each step as it runs, TARVIK_RANDOM_DUMP_AT=n (with the
// trace) prints the paths and elements before step n, TARVIK_RANDOM_SEED_OFFSET=k runs seeds
// shifted by k.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "design/responsibility.h"
#include "display/path.h"
#include "logic/boolean_variable.h"
#include "paths/path_ends_fixture.h"
#include "paths/responsibility_reference.h"
#include "paths/waiting_figure_check.h"
#include "support/figure_grid_check.h"
#include "support/recording_presentation.h"

namespace {

// Transformations left out: they leave the map (entering plug-ins, following paths into other
// maps, choosing other maps or files) or run the scenario engine, none of which edits this map.
using T = Transformation;
const std::set<T> kLeftOut = {
    T::kCreateNewSubMap,     T::kViewSubMap,           T::kInstallExistingPlugin,
    T::kRemovePlugin,        T::kBindPluginToStub,     T::kImageOfExistingPlugin,
    T::kRenamePlugin,        T::kImportPluginFromFile, T::kTransferRootMap,
    T::kGenerateAllMscPaths, T::kFollowPathInSubmap,   T::kFollowPathInParentMap,
    T::kListBoundParentMaps, T::kListScenarios};

constexpr int kQueuedAnswers = 12;

class RandomEditingTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    SetFigureConsistencyCheck(CheckFiguresAllowingWaits);
    gShowPathLabels = 0;
    gShowUnavailableTransformations = 0;
    trace_ = std::getenv("TARVIK_RANDOM_TRACE") != nullptr;
  }
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    gShowPathLabels = 0;
    PathEndsTest::TearDown();
    // Timers' timeout variables outlive the maps, as they do until the design is cleared.
    BooleanVariable::DeleteAll();
  }

  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  bool Chance(int percent) { return Pick(100) < percent; }

  // Answers for whatever the chosen transformation asks, after the pop-up's own answer: names are
  // unique so that no prompt that refuses a clash can ask for ever.
  void QueueAnswers() {
    ScriptedToolkit& script = Script();
    for (int i = 0; i < kQueuedAnswers; ++i) {
      const std::string name = "n" + std::to_string(++names_);
      script.QueueAskQuestion(Chance(80) ? 1 : 0);
      script.QueueInputText(Chance(85), name);
      script.QueuePromptTwoFields(Chance(85), name, std::to_string(1 + Pick(3)));
      script.QueuePromptStringAndParagraph(Chance(85), name, "text");
      script.QueueEditLogicalCondition(false);
      script.QueueChooseOfThree(1 + Pick(3));
      script.QueueChooseFile(false);
      script.QueuePopUpMenu(1 + Pick(4));  // orientation pop-ups; a loop's has eight entries
    }
  }

  // Selects the figures as the canvas does before it shows the pop-up.
  void Select(const std::vector<Hyperedge*>& elements) {
    gDisplayManager->ClearSelection();
    for (Hyperedge* element : elements) {
      HyperedgeFigure* figure = element->GetFigure();
      figure->SetSelected();
      gDisplayManager->ToggleSelection(figure);
      gDisplayManager->SetActiveFigure(figure);
      gCurrentPathLabel = element->GetPathLabel();
    }
    gDisplayManager->UseSelectedPath();
  }

  std::vector<Hyperedge*> Elements() {
    std::vector<Hyperedge*> elements;
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      if (edges->GetAt(i)->GetFigure() != nullptr) elements.push_back(edges->GetAt(i));
    }
    return elements;
  }

  static std::string Name(Hyperedge* element) {
    return std::string(element->EdgeName()) + " h" + std::to_string(element->Number());
  }

  // A new path drawn with the path tool at a random place; returns its description.
  std::string DrawPath() {
    gDisplayManager->ClearSelection();
    const float x = 0.1f + 0.1f * static_cast<float>(Pick(12));
    const float y = 0.1f + 0.1f * static_cast<float>(Pick(15));
    QueueAnswers();
    gDisplayManager->StartPathLine(x, y);
    gDisplayManager->AddPathPoint(x + 0.3f, y + 0.05f);
    gDisplayManager->ClearSelection();
    return "draw a path at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  }

  // One transformation of one random element; empty when it offers none (nothing was run).
  std::string SingleStep(Hyperedge* element) {
    Select({element});
    std::vector<T> offered;    // in pop-up order
    std::vector<int> allowed;  // positions in `offered` that this test may choose
    Cltn<T>* codes = TransformationManager::Instance()->SingleCodes(element->EdgeType());
    std::vector<T> listed;
    for (int i = 0; i < codes->Size(); ++i) listed.push_back(codes->GetAt(i));
    for (T code : listed) {
      if (element->Perform(code, false) != Applicability::kYes) continue;
      const bool left_out = kLeftOut.count(code) != 0;
      if (!left_out) allowed.push_back(static_cast<int>(offered.size()));
      offered.push_back(code);
    }
    if (allowed.empty()) return "";
    const int position = allowed[Pick(static_cast<int>(allowed.size()))];
    const std::string text = Name(element) + " " + MenuText(offered[position]);
    if (trace_) std::fprintf(stderr, "  %s\n", text.c_str());
    Script().QueuePopUpMenu(position + 1);
    QueueAnswers();
    gDisplayManager->SingleSelectionMenu(element);
    return text;
  }

  std::string DoubleStep(Hyperedge* first, Hyperedge* second) {
    Select({first, second});
    auto collect = [](Hyperedge* subject, Hyperedge* other) {
      std::vector<T> offered;
      Cltn<T>* codes = TransformationManager::Instance()->DoubleCodes(subject->EdgeType());
      std::vector<T> listed;
      for (int i = 0; i < codes->Size(); ++i) listed.push_back(codes->GetAt(i));
      for (T code : listed) {
        if (subject->DoubleTransformationApplicable(code, other) == Applicability::kYes)
          offered.push_back(code);
      }
      return offered;
    };
    Hyperedge* subject = first;
    std::vector<T> offered = collect(first, second);
    if (offered.empty()) {
      subject = second;
      offered = collect(second, first);
    }
    if (offered.empty()) return "";
    const int position = Pick(static_cast<int>(offered.size()));
    const std::string text = Name(subject) + " with " + Name(subject == first ? second : first) +
                             MenuText(offered[position]);
    if (trace_) std::fprintf(stderr, "  %s\n", text.c_str());
    Script().QueuePopUpMenu(position + 1);
    QueueAnswers();
    gDisplayManager->DoubleSelectionMenu(first, second);
    return text;
  }

  // The scripted dialogs only record that they were opened. A new responsibility's dialog is
  // modal in the program, so it is answered here before anything else happens, as its OK or
  // Cancel would: installed with a new responsibility, or deleted.
  std::string AnswerDialogs() {
    std::string text;
    for (const RecordedCall& call : Script().Records()) {
      if (call.name != "EditResponsibility" || call.arguments.size() < 2 ||
          call.arguments[1] != "1")
        continue;
      auto* reference = static_cast<ResponsibilityReference*>(const_cast<void*>(call.objects[0]));
      if (Chance(80)) {
        auto* responsibility = new Responsibility();
        responsibility->SetName(("r" + std::to_string(++names_)).c_str());
        reference->SetResponsibility(responsibility);
        reference->InstallOnPath();
        text += " (responsibility dialog: OK)";
      } else {
        reference->RemoveFromMap();
        text += " (responsibility dialog: Cancel)";
      }
    }
    return text;
  }

  // One random step; empty when the chosen selection offered nothing.
  std::string Step() {
    std::vector<Hyperedge*> elements = Elements();
    if (elements.size() < 3 || Chance(4)) return DrawPath();
    if (Chance(75)) return SingleStep(elements[Pick(static_cast<int>(elements.size()))]);
    // Pairs: the first among the kinds that have double transformations.
    std::vector<Hyperedge*> firsts;
    for (Hyperedge* element : elements) {
      if (!TransformationManager::Instance()->DoubleCodes(element->EdgeType())->IsEmpty())
        firsts.push_back(element);
    }
    if (firsts.empty()) return "";
    Hyperedge* first = firsts[Pick(static_cast<int>(firsts.size()))];
    Hyperedge* second = elements[Pick(static_cast<int>(elements.size()))];
    if (first == second) return "";
    if (Chance(50)) std::swap(first, second);
    return DoubleStep(first, second);
  }

  // Paths drawn with the path tool over the whole map: `long_paths` of `long_length` elements,
  // then short ones of ten, up to about `elements` elements in all.
  void DrawMany(int elements, int long_paths, int long_length) {
    gDisplayManager->ClearSelection();
    int drawn = 0;
    for (int p = 0; drawn < elements; ++p) {
      const int length = p < long_paths ? long_length : 10;
      const float y = 0.03f + 1.94f * static_cast<float>((p * 37) % 97) / 97.0f;
      const float x0 = 0.03f + 0.5f * static_cast<float>(p % 3);
      const float step = (p < long_paths ? 1.9f : 0.5f) / static_cast<float>(length);
      gDisplayManager->StartPathLine(x0, y);
      for (int i = 2; i < length; ++i) {
        const float x = std::min(1.97f, x0 + step * static_cast<float>(i));
        gDisplayManager->AddPathPoint(x, y + 0.004f * static_cast<float>(i % 3));
      }
      gDisplayManager->ClearSelection();
      drawn += length;
    }
  }

  // Runs `steps` steps from two drawn paths, on a map of about `elements` elements; stops at the
  // first inconsistency, reporting the seed, the step and the steps that led there. The steps
  // before `first_checked` are taken without the checks and the drawing: a slice of a long run
  // takes the steps that lead to it, and checks its own.
  void Run(unsigned seed, int steps, int elements = 0, int first_checked = 1) {
    random_.seed(seed);
    std::mt19937 probes(seed);
    // The index is kept from here on, through every step.
    map_->Grid();
    if (elements > 0) DrawMany(elements, elements / 200, 100);
    gShowPathLabels = seed % 2 == 0 ? 1 : 0;
    Draw(0.3f, "a");
    Draw(0.7f, "b");
    gDisplayManager->SetCurrentPath(nullptr);
    if (first_checked > 1) SetFigureConsistencyCheck(nullptr);
    RecordingPresentation screen;
    std::vector<std::string> history;
    int applied = 0, applied_checked = 0;
    for (int step = 1; step <= steps; ++step) {
      if (step == first_checked) SetFigureConsistencyCheck(CheckFiguresAllowingWaits);
      Script().Reset();
      if (trace_) {
        std::fprintf(stderr, "seed %u step %d\n", seed, step);
        const char* dump_at = std::getenv("TARVIK_RANDOM_DUMP_AT");
        if (dump_at != nullptr && std::atoi(dump_at) == step) {
          std::fprintf(stderr, "%s%s", DescribePaths().c_str(), DescribeNodes().c_str());
        }
      }
      std::string done = Step();
      if (done.empty()) continue;
      done += AnswerDialogs();
      ++applied;
      history.push_back(std::to_string(step) + ": " + done);
      gDisplayManager->ClearSelection();
      if (step < first_checked) continue;
      ++applied_checked;
      // Drawing walks every figure and spline; every third step is enough to reach what an
      // edit left behind, and keeps the run short under the sanitizers.
      if (applied % 3 == 0) {
        gDisplayManager->Draw(&screen);
        screen.ClearCalls();
      }
      std::vector<std::string> problems = MapProblems();
      for (const std::string& line : CompareGridAnswers(map_, probes, 6)) problems.push_back(line);
      std::string failures;
      for (const std::string& line : problems) failures += line + "\n";
      const bool failed = !problems.empty() || ::testing::Test::HasFailure();
      if (!failed) continue;
      std::string steps_text;
      const std::size_t from = history.size() > 12 ? history.size() - 12 : 0;
      for (std::size_t i = from; i < history.size(); ++i) steps_text += "  " + history[i] + "\n";
      ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << done << "\n"
                    << failures << "last steps:\n"
                    << steps_text << "paths:\n"
                    << DescribePaths() << "elements:\n"
                    << DescribeNodes();
      return;
    }
    // The run must have done real work, not only refused selections.
    EXPECT_GT(applied_checked, (steps - first_checked + 1) / 4) << "seed " << seed;
  }

  // The map check, except that an empty point may trigger a waiting place while its path goes
  // on: one ordinary output and one connection output is a valid point, not a fault.
  std::vector<std::string> MapProblems() {
    const std::string triggering =
        ": an empty point has one input and one output (inputs 1+0 trigger, outputs 1+1 "
        "connection)";
    std::vector<std::string> kept;
    for (const std::string& line : CheckMapConsistency(map_)) {
      const bool allowed =
          line.size() > triggering.size() &&
          line.compare(line.size() - triggering.size(), triggering.size(), triggering) == 0;
      if (!allowed) kept.push_back(line);
    }
    return kept;
  }

  // Every live path with its ends and figures ("h12" an element's figure with the number of the
  // path it names, "~" a branch attachment), for the failure report.
  std::string DescribePaths() {
    std::string text;
    Cltn<Path*>* paths = map_->Paths();
    for (int i = 0; i < paths->Size(); ++i) {
      Path* path = paths->GetAt(i);
      if (path->IsDeleted()) continue;
      auto number = [](Hyperedge* element) {
        return element == nullptr ? std::string("-") : Name(element);
      };
      text += "  path " + std::to_string(path->Number()) + " [" + number(path->StartEdge()) +
              " .. " + number(path->EndEdge()) + "]:";
      Cltn<Figure*>* figures = path->FigureList();
      for (int j = 0; j < figures->Size(); ++j) {
        Figure* figure = figures->GetAt(j);
        auto* element_figure = dynamic_cast<HyperedgeFigure*>(figure);
        const std::string on =
            figure->GetPath() == nullptr ? "null" : std::to_string(figure->GetPath()->Number());
        if (element_figure != nullptr && element_figure->GetHyperedge() != nullptr) {
          text += " h" + std::to_string(element_figure->GetHyperedge()->Number()) + "@" + on;
        } else {
          text += " ~@" + on;
        }
      }
      text += "\n";
    }
    return text;
  }

  // Every element with the nodes on each side ("n7:h3" the node and the element across it).
  std::string DescribeNodes() {
    std::string text;
    auto side = [](Cltn<Node*>* nodes, bool forward) {
      std::string list;
      for (int i = 0; i < nodes->Size(); ++i) {
        Node* node = nodes->GetAt(i);
        Hyperedge* across = forward ? node->NextEdge() : node->PreviousEdge();
        list += " n" + std::to_string(node->Number()) + "/" + std::to_string(node->Type()) + ":" +
                (across == nullptr ? std::string("-") : "h" + std::to_string(across->Number()));
      }
      return list;
    };
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      Hyperedge* element = edges->GetAt(i);
      text += "  " + Name(element) + " <-" + side(element->SourceNodes(), false) + " ->" +
              side(element->TargetNodes(), true) + "\n";
    }
    return text;
  }

  std::mt19937 random_;
  int names_ = 0;
  bool trace_ = false;
};

// Each seed starts a fresh design in its own test process.
class RandomEditingSeeds : public RandomEditingTest,
                           public ::testing::WithParamInterface<unsigned> {};

// TARVIK_RANDOM_SEED_OFFSET shifts the seeds, to explore further runs by hand.
TEST_P(RandomEditingSeeds, RandomTransformationsKeepTheMapConsistent) {
  const char* offset = std::getenv("TARVIK_RANDOM_SEED_OFFSET");
  Run(GetParam() + (offset != nullptr ? static_cast<unsigned>(std::atoi(offset)) : 0u), 150);
}

// 22 deletes a path that or-joins a timer's timeout branch, which once freed the join under the
// timer's path.
INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomEditingSeeds,
                         ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 22u));

// A slice of a long run: its seed and the steps it checks, after those it takes to reach them.
struct StepSlice {
  unsigned seed;
  int first_step;
  int last_step;
};

void PrintTo(const StepSlice& slice, std::ostream* out) {
  *out << "seed " << slice.seed << ", steps " << slice.first_step << " to " << slice.last_step;
}

std::string StepSliceName(const ::testing::TestParamInfo<StepSlice>& info) {
  return "Seed" + std::to_string(info.param.seed) + "Steps" +
         std::to_string(info.param.first_step) + "To" + std::to_string(info.param.last_step);
}

// The runs of `steps` steps from each seed, in slices of `slice_steps`.
std::vector<StepSlice> StepSlices(const std::vector<unsigned>& seeds, int steps, int slice_steps) {
  std::vector<StepSlice> slices;
  for (const unsigned seed : seeds) {
    for (int first = 1; first <= steps; first += slice_steps)
      slices.push_back({seed, first, std::min(steps, first + slice_steps - 1)});
  }
  return slices;
}

class RandomEditingLargeMapSeeds : public RandomEditingTest,
                                   public ::testing::WithParamInterface<StepSlice> {};

TEST_P(RandomEditingLargeMapSeeds, RandomTransformationsKeepALargeMapConsistent) {
  Run(GetParam().seed, GetParam().last_step, 3000, GetParam().first_step);
}

// 120 steps from each seed, the large map's checks being what takes long.
INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomEditingLargeMapSeeds,
                         ::testing::ValuesIn(StepSlices({11u, 12u}, 120, 30)), StepSliceName);

}  // namespace
