// Save and load times of generated designs of about 1,000, 10,000 and 100,000 path elements,
// against Expat parsing the same file once with empty handlers.
//
// The "stream" columns time the design writer into an open stream (fopen's, no temporary file, no
// sync, no rename): how the writer's own work grows with the design. File, Save as the program
// runs it is timed on the largest design, against the least a save must do: the same file-system
// steps (a temporary file beside the design, the backup link, the sync, the rename) around one
// write() of the same bytes. The two alternate, and the median of their ratios is the figure.
//
// A load is timed as File, Open does it over the design already in memory: the old design's
// teardown is inside the timer. The largest file is also loaded cold: once in a fresh child
// process (this program run again with "--child-load FILE"), against one bare parse in a fresh
// child process of its own ("--child-parse FILE"), the median of several such pairs; the load
// child then opens the file once more over what it loaded and tells its peak memory, which is set
// against the size of the file. The file is written in a private temporary folder.
//
// Each design holds many maps of a few hundred elements and one map with a tenth of all
// elements on long paths through forks, joins and stubs; the first stub of every root map is
// bound to a plug-in map. Build: cmake -DCMAKE_BUILD_TYPE=Release, target design_file_bench.
//
// The first load in a fresh process is also set against xmllint --noout reading the same file.
// "--largest 1000000" goes on to a design of a million elements.
//
// The last lines open dense designs, with one responsibility per 20 and per 5 elements (the
// designs above hold 50 whatever their size), at 100,000 elements and, with "--largest 1000000",
// a million: over the design in memory and first in a fresh process, each against a bare parse,
// in processor time.
//
// After them, designs of many timers, waits, timestamps, goals, UCM set members, scenarios and
// plug-in pools, at two sizes four times apart, are opened over themselves: against a bare parse,
// and the growth of the time per element, which the old design's teardown once made quadratic.
#include <expat.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "design/component.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "designfile/design_commands.h"
#include "designfile/design_file_names.h"
#include "designfile/design_reader.h"
#include "designfile/design_writer.h"
#include "designfile/open_design_file.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/path_label.h"
#include "paths/plugin_binding.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/transformation_manager.h"

#include "bench_paths.h"
#include "private_folder.h"

extern char** environ;

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"

namespace {

// 50 responsibilities and 20 components; with "--scaled" one responsibility per twenty elements
// and one component per five hundred, as in designs where most responsibility references show a
// responsibility of their own. The dense designs of the last lines hold one responsibility per
// `gElementsPerResponsibility` elements (and one component per five hundred).
bool gScaled = false;
int gElementsPerResponsibility = 0;
int gResponsibilities = 50;
int gComponents = 20;
int gNextResponsibility = 0;
constexpr int kRuns = 3;

using Clock = std::chrono::steady_clock;

// The dense designs' lines count the processor time of this process (or of the child timed), so
// that other work on a shared machine does not weigh on one side of a ratio more than the other;
// the other lines count the time that passes.
bool gProcessorTime = false;

double Now() {
  if (gProcessorTime) {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

double SecondsSince(double start) { return Now() - start; }

// Builds the elements of one map into the current map; returns how many were made.
class MapBuilder {
 public:
  MapBuilder(Map* map, int label_id) : map_(map) { label_ = new PathLabel(label_id, "p", map); }

  // One path of `sections` fork-stub-join sections at height y; the stubs made are kept.
  int Path(int sections, float y) {
    const int elements = 3 + 11 * sections;
    step_ = 1.9f / static_cast<float>(elements / 2 + 2);
    x_ = 0.03f;
    Hyperedge* last =
        new Start(++id_, "s", Next(), y, nullptr, nullptr, 5, 0, 0, 0.0f, 0.0f, nullptr, nullptr);
    last = Append(last, Point(y));
    for (int s = 0; s < sections; ++s) {
      last = Append(last, Responsibility(y));
      last = Append(last, Point(y));
      auto* fork = new OrFork(++id_, "f", Next(), y, nullptr, 0);
      Join(last, fork);
      const float x_branch = x_;
      Hyperedge* upper = Point(y - 0.01f, x_branch);
      Join(fork, upper);
      auto* stub =
          new Stub(++id_, "st", x_branch + step_, y - 0.01f, nullptr, kDynamicStub, 0, nullptr);
      stubs_.push_back(stub);
      Join(upper, stub);
      Hyperedge* after_stub = Point(y - 0.01f, x_branch + 2 * step_);
      Join(stub, after_stub);
      Hyperedge* lower = Point(y + 0.01f, x_branch);
      Join(fork, lower);
      Hyperedge* work = Responsibility(y + 0.01f, x_branch + step_);
      Join(lower, work);
      Hyperedge* after_work = Point(y + 0.01f, x_branch + 2 * step_);
      Join(work, after_work);
      x_ = x_branch + 3 * step_;
      auto* join = new OrJoin(++id_, Next(), y, nullptr, 0);
      Join(after_stub, join);
      Join(after_work, join);
      last = Append(join, Point(y));
    }
    Append(last, new Result(++id_, "e", Next(), y, nullptr, nullptr));
    return elements;
  }

  const std::vector<Stub*>& Stubs() const { return stubs_; }

 private:
  float Next() {
    const float x = x_;
    x_ += step_;
    return x > 1.97f ? 1.97f : x;
  }
  Hyperedge* Point(float y) {
    return new Empty(++id_, Next(), y, label_, nullptr, kNoCharacteristic, 0);
  }
  Hyperedge* Point(float y, float x) {
    return new Empty(++id_, x, y, label_, nullptr, kNoCharacteristic, 0);
  }
  Hyperedge* Responsibility(float y) { return Responsibility(y, Next()); }
  Hyperedge* Responsibility(float y, float x) {
    const int id = ++id_;
    gNextResponsibility = gNextResponsibility % gResponsibilities + 1;
    return new ResponsibilityReference(id, x, y, "UP", gNextResponsibility, nullptr);
  }
  static Hyperedge* Append(Hyperedge* last, Hyperedge* next) {
    Join(last, next);
    return next;
  }

  Map* map_;
  PathLabel* label_;
  int id_ = 0;
  float x_ = 0.0f;
  float step_ = 0.01f;
  std::vector<Stub*> stubs_;
};

struct Generated {
  int elements = 0;
  int maps = 0;
};

// A design of about `target` elements.
Generated Generate(int target) {
  gDisplayManager->ClearDesign(false);
  std::vector<Component*> components;
  const bool dense = gElementsPerResponsibility > 0;
  gResponsibilities = dense     ? std::max(50, target / gElementsPerResponsibility)
                      : gScaled ? std::max(50, target / 20)
                                : 50;
  gComponents = gScaled || dense ? std::max(20, target / 500) : 20;
  gNextResponsibility = 0;
  for (int i = 0; i < gComponents; ++i) {
    components.push_back(
        new Component(i + 1, ("Component " + std::to_string(i)).c_str(), false, i % 8, nullptr));
  }
  // Made in the order of their names, which the directory keeps, so that each joins at its end.
  std::vector<std::pair<std::string, int>> names;
  for (int i = 0; i < gResponsibilities; ++i)
    names.emplace_back("work " + std::to_string(i), i + 1);
  std::sort(names.begin(), names.end());
  for (const auto& [name, id] : names) new Responsibility(id, name.c_str(), nullptr, nullptr);

  Generated result;
  int map_id = 0;
  // The big map: a tenth of the design on long paths (about 1,000 elements each).
  {
    Map* big = new Map(++map_id, "big", kRootMap, nullptr, nullptr);
    MapBuilder builder(big, 1);
    const int big_target = target / 10;
    const int sections = 90;
    const int paths = big_target / (2 + 11 * sections) > 0 ? big_target / (2 + 11 * sections) : 1;
    const int per_path = paths == 1 ? (big_target - 2) / 11 : sections;
    for (int p = 0; p < paths; ++p) {
      result.elements +=
          builder.Path(per_path > 0 ? per_path : 1, 0.05f + 1.9f * (p + 0.5f) / paths);
    }
    big->BuildPaths();
    big->AddComponentReference(new ComponentReference(1, 0.02f, 0.02f, 1.9f, 1.9f, nullptr, false,
                                                      -1, components[0], nullptr));
    ++result.maps;
  }
  // Maps of about 250 elements in pairs: a root map whose first stub holds the next plug-in map.
  while (result.elements < target) {
    const bool plugin = result.maps % 2 == 0;
    ++map_id;
    Map* map = new Map(map_id, ("map " + std::to_string(map_id)).c_str(),
                       plugin ? kPluginMap : kRootMap, nullptr, nullptr);
    MapBuilder builder(map, 1);
    for (int p = 0; p < 4; ++p) result.elements += builder.Path(5, 0.2f + 0.4f * p);
    map->BuildPaths();
    map->AddComponentReference(new ComponentReference(1, 0.1f, 0.1f, 0.5f, 0.5f, nullptr, false, -1,
                                                      components[map_id % gComponents], nullptr));
    ++result.maps;
    static Stub* pending_stub = nullptr;
    if (!plugin) {
      pending_stub = builder.Stubs().empty() ? nullptr : builder.Stubs().front();
      continue;
    }
    if (pending_stub == nullptr) continue;
    Hyperedge* start = map->GetHypergraph()->Edges()->FirstItem();
    Hyperedge* end = nullptr;
    Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
    for (edges->Reset(); !edges->IsDone(); edges->Advance()) {
      if (edges->CurrentItem()->EdgeType() == kEdgeResult) {
        end = edges->CurrentItem();
        break;
      }
    }
    auto* binding = new PluginBinding(pending_stub, map, nullptr, 1.0f);
    pending_stub->AddPluginBinding(binding);
    binding->Bind(start, pending_stub->SourceNodes()->FirstItem()->PreviousEdge(), 0);
    if (end != nullptr) binding->Bind(end, pending_stub->TargetNodes()->FirstItem()->NextEdge(), 1);
    pending_stub = nullptr;
  }
  return result;
}

int CountElements() {
  int count = 0;
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (maps->Reset(); !maps->IsDone(); maps->Advance())
    count += maps->CurrentItem()->GetHypergraph()->Edges()->Size();
  return count;
}

void EmptyStart(void*, const XML_Char*, const XML_Char**) {}
void EmptyEnd(void*, const XML_Char*) {}

double BareParseSeconds(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0.0;
  const double start = Now();
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetElementHandler(parser, EmptyStart, EmptyEnd);
  char block[8192];
  for (;;) {
    const std::size_t count = std::fread(block, 1, sizeof block, file);
    const bool last = count < sizeof block;
    if (XML_Parse(parser, block, static_cast<int>(count), last ? 1 : 0) == XML_STATUS_ERROR) {
      std::fprintf(stderr, "bare parse: %s at line %lu\n",
                   XML_ErrorString(XML_GetErrorCode(parser)),
                   static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)));
      break;
    }
    if (last) break;
  }
  XML_ParserFree(parser);
  const double seconds = SecondsSince(start);
  std::fclose(file);
  return seconds;
}

// Fresh processes for the cold load: each child prints "<seconds> <peak resident kB>"; the load
// child adds its peak after opening the file a second time and the seconds of that open, the parse
// child its peak again and the seconds of a second parse, which the second open is set against.
constexpr int kColdRuns = 5;

// The peak resident size of this process's own memory (VmHWM), in kB; -1 when it cannot be read.
// getrusage's ru_maxrss would not do: it keeps the larger resident size of the process that
// started it, carried over exec, and a child of this bench starts with the bench's designs in
// memory.
long PeakResidentKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  long kb = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

// The seconds File, Open of the file takes over the design in memory; negative when it failed.
double TimedOpen(const std::string& path) {
  const double start = Now();
  if (!LoadDesignFile(path)) {
    std::fprintf(stderr, "could not read %s\n", path.c_str());
    return -1.0;
  }
  return SecondsSince(start);
}

int ChildLoad(const std::string& path) {
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  const double seconds = TimedOpen(path);
  if (seconds < 0.0) return 1;
  const long first_peak = PeakResidentKb();
  const double again = TimedOpen(path);
  if (again < 0.0) return 1;
  const long reload_peak = PeakResidentKb();
  if (first_peak < 0 || reload_peak < 0) {
    std::fprintf(stderr, "cannot read the peak memory from /proc/self/status\n");
    return 1;
  }
  std::printf("%.6f %ld %ld %.6f\n", seconds, first_peak, reload_peak, again);
  return 0;
}

int ChildParse(const std::string& path) {
  const double seconds = BareParseSeconds(path);
  const long peak = PeakResidentKb();
  if (peak < 0) {
    std::fprintf(stderr, "cannot read the peak memory from /proc/self/status\n");
    return 1;
  }
  std::printf("%.6f %ld %ld %.6f\n", seconds, peak, peak, BareParseSeconds(path));
  return 0;
}

// Runs this program again with the mode and the file; false when the child failed.
bool RunChild(const char* mode, const std::string& path, double* seconds, long* peak_kb,
              long* reload_peak_kb = nullptr, double* reopen_seconds = nullptr) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string self = "/proc/self/exe";
  std::string mode_text = mode;
  std::string path_text = path;
  std::string processor_time = "--processor-time";
  char* argv[] = {self.data(), mode_text.data(), path_text.data(),
                  gProcessorTime ? processor_time.data() : nullptr, nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char block[256];
  ssize_t got = 0;
  while (spawned == 0 && (got = read(out[0], block, sizeof block)) > 0)
    text.append(block, static_cast<std::size_t>(got));
  close(out[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  long reload_peak = 0;
  double reopen = 0.0;
  const int read =
      std::sscanf(text.c_str(), "%lf %ld %ld %lf", seconds, peak_kb, &reload_peak, &reopen);
  if (reload_peak_kb != nullptr) *reload_peak_kb = reload_peak;
  if (reopen_seconds != nullptr) *reopen_seconds = reopen;
  return read >= 2;
}

// The seconds `xmllint --noout FILE` takes, from its start to its end; negative when it could not
// be run.
double XmllintSeconds(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = "xmllint";
  std::string option = "--noout";
  std::string file = path;
  char* argv[] = {program.data(), option.data(), file.data(), nullptr};
  const double start = Now();
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "xmllint", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1.0;
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = SecondsSince(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

// 100000 as "100,000".
std::string GroupedNumber(int number) {
  std::string digits = std::to_string(number);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// ---- File, Save against one write() of the same bytes

constexpr int kSavePairs = 7;

// The seconds File, Save of the design in memory takes to `path`; negative when it failed.
double TimedSave(const std::string& path) {
  gDesignFilePath = path;
  gDesignFileName = path.substr(path.rfind('/') + 1);
  const double start = Now();
  if (!SaveDesignFile(false)) return -1.0;
  return SecondsSince(start);
}

// The whole file into `bytes`, outside any timer; the memory is kept from one call to the next,
// so that the plain write never copies from memory touched for the first time.
void ReadFileBytes(const std::string& path, std::string* bytes) {
  bytes->clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return;
  char block[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) bytes->append(block, count);
  std::fclose(file);
}

// The seconds of the least a save of `bytes` to `path` must do, as File, Save does it: the
// backup link, a temporary file beside the design, one write() of the bytes, the sync, the
// close, the mode, the rename. Negative when a step failed.
double TimedPlainWrite(const std::string& path, const std::string& bytes) {
  const double start = Now();
  const std::string backup = path + ".bak";
  unlink(backup.c_str());
  if (link(path.c_str(), backup.c_str()) != 0) return -1.0;
  std::string temporary = path.substr(0, path.rfind('/') + 1) + ".plain.XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return -1.0;
  const bool written =
      write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
      fsync(descriptor) == 0;
  const bool closed = close(descriptor) == 0;
  chmod(temporary.c_str(), 0644);
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return -1.0;
  }
  return SecondsSince(start);
}

// File, Save over the plain write, alternating which goes first; the lines that tell it are
// added to `lines`. False when a save failed.
bool CompareSaveWithPlainWrite(const std::string& path, int elements, std::string* lines) {
  std::vector<double> saves, writes, ratios;
  std::string bytes;
  for (int pair = 0; pair < kSavePairs; ++pair) {
    double save = 0.0, plain = 0.0;
    if (pair % 2 == 0) {
      save = TimedSave(path);
      ReadFileBytes(path, &bytes);
      plain = TimedPlainWrite(path, bytes);
    } else {
      ReadFileBytes(path, &bytes);
      plain = TimedPlainWrite(path, bytes);
      save = TimedSave(path);
    }
    if (save <= 0.0 || plain <= 0.0) {
      std::fprintf(stderr, "could not save %s\n", path.c_str());
      return false;
    }
    saves.push_back(save);
    writes.push_back(plain);
    ratios.push_back(save / plain);
  }
  const auto range = [](const std::vector<double>& values) {
    return std::make_pair(*std::min_element(values.begin(), values.end()),
                          *std::max_element(values.begin(), values.end()));
  };
  char line[512];
  std::snprintf(line, sizeof line,
                "File, Save %.3f s [%.3f-%.3f], one write() of the same bytes with the same "
                "steps %.3f s [%.3f-%.3f], ratios %.2f-%.2f in %d pairs\n"
                "save over a plain write at %s elements: ratio %.2f (goal 1.5x)\n",
                MedianOf(saves), range(saves).first, range(saves).second, MedianOf(writes),
                range(writes).first, range(writes).second, range(ratios).first,
                range(ratios).second, kSavePairs, GroupedNumber(elements).c_str(),
                MedianOf(ratios));
  *lines += line;
  std::remove((path + ".bak").c_str());
  return true;
}

// What the cold loads of a file measured: medians of the runs.
struct ColdFigures {
  double load = 0.0;          // the first open in a fresh process
  double parse = 0.0;         // one bare parse in a fresh process
  double ratio = 0.0;         // of the two, run by run
  double reopen_ratio = 0.0;  // the second open in the loading process over a second bare parse
  double peak_mb = 0.0;
  double reload_peak_mb = 0.0;
  double xmllint = -1.0;  // negative when not run or not there
};

// `runs` pairs of a load and a bare parse of `path`, each in a fresh process, with xmllint after
// each pair when asked; false when a child failed.
bool MeasureCold(const std::string& path, int runs, bool with_xmllint, ColdFigures* figures) {
  std::vector<double> loads, parses, ratios, peaks, reload_peaks, reopen_ratios, xmllint_runs;
  for (int run = 0; run < runs; ++run) {
    double load_seconds = 0.0, parse_seconds = 0.0, reopen_seconds = 0.0, reparse_seconds = 0.0;
    long load_kb = 0, parse_kb = 0, reload_kb = 0, reparse_kb = 0;
    if (!RunChild("--child-load", path, &load_seconds, &load_kb, &reload_kb, &reopen_seconds) ||
        !RunChild("--child-parse", path, &parse_seconds, &parse_kb, &reparse_kb,
                  &reparse_seconds) ||
        parse_seconds <= 0.0 || reparse_seconds <= 0.0) {
      std::fprintf(stderr, "a child process failed\n");
      return false;
    }
    loads.push_back(load_seconds);
    if (with_xmllint) {
      const double xmllint = XmllintSeconds(path);
      if (xmllint > 0.0) xmllint_runs.push_back(xmllint);
    }
    parses.push_back(parse_seconds);
    ratios.push_back(load_seconds / parse_seconds);
    peaks.push_back(static_cast<double>(load_kb));
    reload_peaks.push_back(static_cast<double>(reload_kb));
    reopen_ratios.push_back(reopen_seconds / reparse_seconds);
  }
  figures->load = MedianOf(loads);
  figures->parse = MedianOf(parses);
  figures->ratio = MedianOf(ratios);
  figures->reopen_ratio = MedianOf(reopen_ratios);
  figures->peak_mb = MedianOf(peaks) / 1024.0;
  figures->reload_peak_mb = MedianOf(reload_peaks) / 1024.0;
  figures->xmllint = xmllint_runs.empty() ? -1.0 : MedianOf(xmllint_runs);
  return true;
}

// The best of `runs` opens of the file over the design in memory and of as many bare parses, the
// two alternating; false when an open failed.
bool BestOpenAndParse(const std::string& path, int runs, double* open, double* parse) {
  for (int run = 0; run < runs; ++run) {
    const double seconds = TimedOpen(path);
    if (seconds < 0.0) return false;
    *open = std::min(*open, seconds);
    *parse = std::min(*parse, BareParseSeconds(path));
  }
  return true;
}

// The dense designs: one responsibility per 20 and per 5 elements, at 100,000 elements and, up
// to `largest`, 1,000,000. Each is opened over the design in memory (the best of five opens at
// 100,000 elements and of three at a million, against as many bare parses between them) and opened first in a fresh process (the median of three pairs, as
// above). Adds one line per design to `lines`; false when a save, open or child failed.
bool MeasureDenseDesigns(const std::string& path, int largest, std::string* lines) {
  for (int per : {20, 5}) {
    for (int target : {100000, 1000000}) {
      if (target > largest) break;
      gElementsPerResponsibility = per;
      const Generated design = Generate(target);
      gElementsPerResponsibility = 0;
      gProcessorTime = true;
      FILE* out = std::fopen(path.c_str(), "w");
      if (out == nullptr || !SaveDesign(out, nullptr, "bench")) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
      }
      double open = 1e30, parse = 1e30;
      // More opens where they are short.
      if (!BestOpenAndParse(path, target <= 100000 ? 5 : kRuns, &open, &parse)) {
        gProcessorTime = false;
        return false;
      }
      ColdFigures cold;
      const bool measured = MeasureCold(path, 3, false, &cold);
      gProcessorTime = false;
      if (!measured) return false;
      char line[768];
      std::snprintf(line, sizeof line,
                    "one responsibility per %d elements, %s elements (%s responsibilities), "
                    "processor time: open over a loaded design %.3f s, bare parse %.4f s, ratio "
                    "%.2fx (goal 3x); "
                    "first open in a fresh process %.3f s, fresh bare parse %.4f s, ratio %.2fx; "
                    "the open over it there %.2fx\n",
                    per, GroupedNumber(design.elements).c_str(),
                    GroupedNumber(gResponsibilities).c_str(), open, parse, open / parse, cold.load,
                    cold.parse, cold.ratio, cold.reopen_ratio);
      *lines += line;
    }
  }
  return true;
}

// A design of `units` pairs of maps (a root map and a plug-in map), each root map one path of a
// timer, a wait, two timestamps and two goal tags, with what names them design-wide: a variable
// per timer, a response-time requirement per pair of timestamps, a goal per pair of tags, a
// scenario per start point, a plug-in pool per plug-in map and ten UCM sets of every map. Written
// as the design file's text; false when it could not be written.
bool WriteVariedDesign(const std::string& path, int units) {
  std::string text =
      "<?xml version='1.0' standalone='no'?>\n<!DOCTYPE ucm-design SYSTEM \"ucm23xml.dtd\">\n"
      "<ucm-design design-id=\"design1\" dtd-version=\"23\" design-name=\"varied\" "
      "description=\"\" notation=\"Kesh-UCM\" width=\"1320\" height=\"1100\">\n"
      "<component-specification>\n";
  const auto n = [](int value) { return std::to_string(value); };
  for (int u = 0; u < units; ++u) {
    text += "<component component-id=\"c" + n(u) + "\" component-name=\"pool " + n(u) +
            "\" formal=\"yes\" colour=\"0\"><pool type=\"plugin\" /></component>\n";
  }
  text += "</component-specification>\n<path-variable-list>\n";
  for (int u = 0; u < units; ++u) {
    text += "<boolean-variable boolvar-id=\"bv" + n(u) + "\" name=\"t" + n(u) +
            "_timeout\" ref-count=\"1\" />\n";
  }
  text += "</path-variable-list>\n<root-maps>\n";
  // Each root map's elements, in path order; h<u*100+k>.
  const char* kinds[] = {
      "<start stream-type=\"open\" label-alignment=\"centered\" ></start>",
      "<waiting-place timer=\"yes\" timeout-variable=\"bv@\" wait-type=\"\" ></waiting-place>",
      "<timestamp-point orientation=\"0\" reference=\"previous\" />",
      "<goal-tag></goal-tag>",
      "<waiting-place timer=\"no\" wait-type=\"\" ></waiting-place>",
      "<goal-tag></goal-tag>",
      "<timestamp-point orientation=\"0\" reference=\"next\" />",
      "<end-point label-alignment=\"centered\" ></end-point>"};
  const int kinds_count = static_cast<int>(sizeof kinds / sizeof kinds[0]);
  std::string plugins;
  for (int u = 0; u < units; ++u) {
    std::string body;
    std::vector<int> ids;
    for (int k = 0; k < kinds_count; ++k) {
      if (k > 0) {
        ids.push_back(u * 100 + 2 * k - 1);
        body += "<hyperedge hyperedge-id=\"h" + n(ids.back()) +
                "\" fx=\"0.2\" fy=\"0.5\"><empty-segment path-label-id=\"pl0\" ></empty-segment>"
                "</hyperedge>\n";
      }
      ids.push_back(u * 100 + 2 * k);
      std::string kind = kinds[k];
      const std::size_t at = kind.find('@');
      if (at != std::string::npos) kind.replace(at, 1, n(u));
      body += "<hyperedge hyperedge-id=\"h" + n(ids.back()) + "\" hyperedge-name=\"" +
              (k == 1 ? "t" : "e") + n(u) + "_" + n(k) + "\" fx=\"0.3\" fy=\"0.5\">" + kind +
              "</hyperedge>\n";
    }
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
      body += "<hyperedge-connection source-hyperedge=\"h" + n(ids[i]) +
              "\" ><hyperedge-ref hyperedge-id=\"h" + n(ids[i + 1]) + "\" /></hyperedge-connection>\n";
    }
    const std::string model_head = "\" title=\"\" description=\"\" >\n<path-spec><path-label-list>"
                                   "<path-label path-label-id=\"pl0\" label=\"p\" /></path-label-list>"
                                   "<hypergraph>\n";
    text += "<model model-id=\"m" + n(2 * u) + "\" model-name=\"root " + n(u) + model_head + body +
            "</hypergraph></path-spec>\n</model>\n";
    const int p = units * 100 + 4 * u;
    plugins += "<model model-id=\"m" + n(2 * u + 1) + "\" model-name=\"plug-in " + n(u) +
               model_head + "<hyperedge hyperedge-id=\"h" + n(p) +
               "\" hyperedge-name=\"s\" fx=\"0.1\" fy=\"0.5\"><start stream-type=\"open\" "
               "label-alignment=\"centered\" ></start></hyperedge>\n<hyperedge hyperedge-id=\"h" +
               n(p + 1) +
               "\" fx=\"0.2\" fy=\"0.5\"><empty-segment path-label-id=\"pl0\" ></empty-segment>"
               "</hyperedge>\n<hyperedge hyperedge-id=\"h" + n(p + 2) +
               "\" hyperedge-name=\"e\" fx=\"0.9\" fy=\"0.5\"><end-point label-alignment=\"centered\" "
               "></end-point></hyperedge>\n<hyperedge-connection source-hyperedge=\"h" + n(p) +
               "\" ><hyperedge-ref hyperedge-id=\"h" + n(p + 1) +
               "\" /></hyperedge-connection>\n<hyperedge-connection source-hyperedge=\"h" +
               n(p + 1) + "\" ><hyperedge-ref hyperedge-id=\"h" + n(p + 2) +
               "\" /></hyperedge-connection>\n</hypergraph></path-spec>\n</model>\n";
  }
  text += "</root-maps>\n<plugin-maps>\n" + plugins + "</plugin-maps>\n<plugin-bindings>\n";
  for (int u = 0; u < units; ++u)
    text += "<plugin-pool pool-id=\"c" + n(u) + "\" model-id=\"m" + n(2 * u + 1) + "\" />\n";
  text += "</plugin-bindings>\n<response-time-requirements>\n";
  for (int u = 0; u < units; ++u) {
    text += "<response-time-req timestamp1=\"h" + n(u * 100 + 4) + "\" timestamp2=\"h" +
            n(u * 100 + 12) + "\" resptime-name=\"rt" + n(u) +
            "\" response-time=\"20\" percentage=\"95\" />\n";
  }
  text += "</response-time-requirements>\n<agent-annotations><goal-list>\n";
  for (int u = 0; u < units; ++u) {
    text += "<goal start-point=\"h" + n(u * 100 + 6) + "\" end-point=\"h" + n(u * 100 + 10) +
            "\" goal-name=\"g" + n(u) + "\" description=\"\" ></goal>\n";
  }
  text += "</goal-list></agent-annotations>\n<ucm-sets>\n";
  for (int set = 0; set < 10; ++set) {
    text += "<ucm-set name=\"set " + n(set) + "\" primary-map-id=\"m0\" description=\"\" >\n";
    for (int m = 0; m < 2 * units; ++m) text += "<ucm-set-elem map-id=\"m" + n(m) + "\" />\n";
    text += "</ucm-set>\n";
  }
  text += "</ucm-sets>\n<scenario-list><scenario-group name=\"all\" description=\"\" >\n";
  for (int u = 0; u < units; ++u) {
    text += "<scenario-definition name=\"sc" + n(u) + "\" ><scenario-start map-id=\"m" + n(2 * u) +
            "\" start-id=\"h" + n(u * 100) + "\" /></scenario-definition>\n";
  }
  text += "</scenario-group></scenario-list>\n</ucm-design>\n";
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && written;
}

// Opens over themselves designs of many timers, waits, timestamps, goals, UCM set members,
// scenarios and plug-in pools, at two sizes four times apart: the best of three opens against
// the best of three bare parses, in processor time, and how the open's time per element grows.
// Adds one line per size to `lines`; false when a design could not be written or opened.
bool MeasureVariedDesigns(const std::string& path, std::string* lines) {
  double first_per_element = 0.0;
  for (int units : {2000, 8000}) {
    if (!WriteVariedDesign(path, units) || TimedOpen(path) < 0.0) return false;
    gProcessorTime = true;
    double open = 1e30, parse = 1e30;
    const bool opened = BestOpenAndParse(path, kRuns, &open, &parse);
    gProcessorTime = false;
    if (!opened) return false;
    const int elements = CountElements();
    const double per_element = open / elements;
    if (first_per_element == 0.0) first_per_element = per_element;
    char line[512];
    std::snprintf(line, sizeof line,
                  "many timers, timestamps, goals, UCM set members, scenarios and pools, %s "
                  "elements in %s maps, processor time: open over a loaded design %.3f s, bare "
                  "parse %.4f s, ratio %.2fx; time per element %.2fx that of the smaller\n",
                  GroupedNumber(elements).c_str(), GroupedNumber(2 * units).c_str(), open, parse,
                  open / parse, per_element / first_per_element);
    *lines += line;
  }
  return true;
}

long FileSize(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  // Arguments: "--detail" splits the save time by map; "--scaled" scales the responsibilities
  // and components with the design; "--save-only" times the saves alone; "--largest N" stops after
  // the design of N elements; "--keep" keeps the largest design's file; "--dense-only" measures
  // the dense designs alone (and keeps the last of them with "--keep"); any other word is the file
  // to write (by default one in a private temporary folder).
  if (argc >= 3 && std::strncmp(argv[1], "--child-", 8) == 0) {
    gProcessorTime = argc == 4 && std::strcmp(argv[3], "--processor-time") == 0;
    if (std::strcmp(argv[1], "--child-load") == 0) return ChildLoad(argv[2]);
    if (std::strcmp(argv[1], "--child-parse") == 0) return ChildParse(argv[2]);
  }
  std::string path;
  bool detail = false;
  int largest = 100000;
  bool save_only = false;
  bool keep = false;
  bool dense_only = false;
  int last_target = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--detail") == 0) {
      detail = true;
    } else if (std::strcmp(argv[i], "--scaled") == 0) {
      gScaled = true;
    } else if (std::strcmp(argv[i], "--save-only") == 0) {
      save_only = true;
    } else if (std::strcmp(argv[i], "--keep") == 0) {
      keep = true;
    } else if (std::strcmp(argv[i], "--dense-only") == 0) {
      dense_only = true;
    } else if (std::strcmp(argv[i], "--largest") == 0 && i + 1 < argc) {
      largest = std::atoi(argv[++i]);
    } else {
      path = argv[i];
    }
  }
  std::string private_folder;
  if (path.empty()) {
    private_folder = MakePrivateFolder("tarvik-design-file-bench");
    if (private_folder.empty()) return 1;
    path = private_folder + "/bench.ucm";
  }
  gDisplayManager = new DisplayManager(TransformationManager::Instance());

  if (!dense_only)
    std::printf("%9s %6s %9s %9s %12s %11s %9s %10s\n", "elements", "maps", "MB", "stream s",
                "stream us/el", "open us/el", "parse s", "open/parse");
  std::vector<double> save_per_element;
  std::vector<double> load_per_element;
  double worst_ratio = 0.0;
  double warm_ratio = 0.0;
  std::string cold_line;
  std::string save_lines;
  for (int target : {1000, 10000, 100000, 1000000}) {
    if (target > largest || dense_only) break;
    last_target = target;
    const Generated design = Generate(target);

    // Each time is the best of three runs, so that a busy machine disturbs it less.
    double save = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      const double start = Now();
      FILE* out = std::fopen(path.c_str(), "w");
      if (out == nullptr || !SaveDesign(out, nullptr, "bench")) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
      }
      save = std::min(save, SecondsSince(start));
    }

    // File, Save on the largest design.
    if (target * 10 > largest && !CompareSaveWithPlainWrite(path, target, &save_lines)) return 1;

    if (detail) {
      // Where the save time goes: the big map alone, then every other map.
      Cltn<Map*>* all = gDisplayManager->GetMaps();
      auto* big = new Cltn<Map*>;
      auto* rest = new Cltn<Map*>;
      for (all->Reset(); !all->IsDone(); all->Advance()) {
        (std::strcmp(all->CurrentItem()->GetName(), "big") == 0 ? big : rest)
            ->Add(all->CurrentItem());
      }
      for (auto part : {std::make_pair("big map", big), std::make_pair("other maps", rest)}) {
        const double begin = Now();
        SaveDesign(std::fopen((path + ".part").c_str(), "w"), part.second, "part");
        std::printf("    save of %s: %.3f s\n", part.first, SecondsSince(begin));
      }
      std::remove((path + ".part").c_str());
    }

    if (save_only) {
      const double per_element = save / design.elements * 1e6;
      save_per_element.push_back(per_element);
      load_per_element.push_back(0.0);
      std::printf("%9d %6d %9.2f %9.3f %12.2f\n", design.elements, design.maps,
                  FileSize(path) / 1048576.0, save, per_element);
      continue;
    }

    // Each open replaces the design in memory, the generated one first.
    double load = 1e30;
    for (int run = 0; run < kRuns; ++run) {
      const double seconds = TimedOpen(path);
      if (seconds < 0.0) return 1;
      load = std::min(load, seconds);
    }
    if (CountElements() != design.elements || gDisplayManager->GetMaps()->Size() != design.maps) {
      std::fprintf(stderr, "the design read back has %d elements in %d maps, not %d in %d\n",
                   CountElements(), gDisplayManager->GetMaps()->Size(), design.elements,
                   design.maps);
    }
    double parse = 1e30;
    for (int run = 0; run < kRuns; ++run) parse = std::min(parse, BareParseSeconds(path));

    const double n = design.elements;
    save_per_element.push_back(save / n * 1e6);
    load_per_element.push_back(load / n * 1e6);
    const double ratio = parse > 0.0 ? load / parse : 0.0;
    if (ratio > worst_ratio) worst_ratio = ratio;
    std::printf("%9d %6d %9.2f %9.3f %12.2f %11.2f %9.4f %10.2f\n", design.elements, design.maps,
                FileSize(path) / 1048576.0, save, save_per_element.back(), load_per_element.back(),
                parse, ratio);
    warm_ratio = ratio;
    std::printf(
        "open over a loaded design, %d elements: open %.3f s, bare parse %.4f s, ratio "
        "%.2fx (goal 3x)\n",
        design.elements, load, parse, ratio);

    // The cold load of the largest file, each load and each parse in a fresh process.
    const bool largest_size = target >= 100000 || target * 10 > largest;
    if (!largest_size) continue;
    ColdFigures cold;
    if (!MeasureCold(path, kColdRuns, true, &cold)) return 1;
    const double file_mb = FileSize(path) / 1048576.0;
    char line[768];
    std::snprintf(
        line, sizeof line,
        "first load in a fresh process, %d elements (%.2f MB): load %.3f s, bare parse "
        "%.4f s, ratio %.2fx\n"
        "open over the loaded design in that process: ratio %.2fx over a second bare parse "
        "(goal 3x)\n"
        "peak memory of the loading process: %.1f MB, %.2fx the file (goal 2.5x); "
        "after opening it again: %.1f MB, %.2fx\n",
        design.elements, file_mb, cold.load, cold.parse, cold.ratio, cold.reopen_ratio,
        cold.peak_mb, cold.peak_mb / file_mb, cold.reload_peak_mb, cold.reload_peak_mb / file_mb);
    cold_line += line;
    if (cold.xmllint > 0.0) {
      std::snprintf(line, sizeof line,
                    "xmllint --noout on the same file: %.3f s, %.1f times the first load's\n",
                    cold.xmllint, cold.xmllint / cold.load);
      cold_line += line;
    }
  }
  // The dense designs go to a file of their own, so that the largest design's file is the one kept.
  std::string dense_lines;
  const std::string dense_path = path + ".dense";
  const bool dense_measured = save_only || (MeasureDenseDesigns(dense_path, largest, &dense_lines) &&
                                            MeasureVariedDesigns(path + ".varied", &dense_lines));
  std::remove((path + ".varied").c_str());
  if (dense_only && keep) {
    std::printf("the last dense design is kept as %s\n", dense_path.c_str());
  } else {
    std::remove(dense_path.c_str());
  }
  if (keep && !dense_only) {
    std::printf("the largest design is kept as %s\n", path.c_str());
  } else if (!keep) {
    std::remove(path.c_str());
    if (!private_folder.empty()) rmdir(private_folder.c_str());
  }
  if (!dense_measured) return 1;
  if (save_per_element.empty()) {
    std::fputs(dense_lines.c_str(), stdout);
    return 0;
  }

  const double save_growth = save_per_element.back() / save_per_element.front();
  const double load_growth =
      load_per_element.front() > 0.0 ? load_per_element.back() / load_per_element.front() : 0.0;
  std::printf("per-element time at %d over 1,000: stream write %.2fx, load %.2fx (goal 1.5x)\n",
              last_target, save_growth, load_growth);
  std::printf("open over bare parse, worst: %.2fx; of the largest: %.2fx (goal 3x)\n", worst_ratio,
              warm_ratio);
  std::fputs(cold_line.c_str(), stdout);
  std::fputs(save_lines.c_str(), stdout);
  std::fputs(dense_lines.c_str(), stdout);
  return 0;
}
