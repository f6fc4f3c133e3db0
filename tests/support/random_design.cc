/*
 * Makes a whole design as XML text out of a 32-bit seed and returns it, writes it to a path or
 * hands it to LoadDesign through a temporary file. A DesignMaker draws its choices from its Random
 * and first makes the design-wide lists (devices, stores, variables, components,
 * responsibilities), whose ids the maps then pick from. Each map grows as a graph: a path begins
 * at a start point, Extend appends items that may recurse into branches, and Finish ends it or
 * leads it into something the map already has. Bindings, annotations and scenarios come after the
 * maps because they refer to points in them. Make joins the pieces last, since the maps still add
 * variables.
 */
#include "support/random_design.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "designfile/design_reader.h"

namespace {

// A small generator of its own (splitmix64), so that a seed gives the same design everywhere.
class Random {
 public:
  // The seed is mixed first: seeds next to each other would otherwise start the one sequence of
  // the generator a step apart, and make nearly the same designs.
  explicit Random(std::uint32_t seed) : state_(Mixed(seed + 0x9E3779B97F4A7C15ull)) {}

  // The state only counts up by a fixed odd step, which passes through all 2^64 values before one
  // repeats; the scatter comes from Mixed.
  std::uint64_t Next() { return Mixed(state_ += 0x9E3779B97F4A7C15ull); }
  // 0 .. n-1; 0 when n is not positive.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Below(100) gives 0 to 99, so Chance(35) holds for the 35 values 0 to 34. A draw is used
  // whatever the answer, so adding or dropping a call shifts the later choices of the same seed.
  bool Chance(int percent) { return Below(100) < percent; }
  // The shift leaves 53 bits, the precision of a double, and the division by 2^53 makes them a
  // fraction from 0 up to but not including 1. With the fraction 0.5, Between(0.2, 0.9) gives
  // 0.55.
  double Between(double low, double high) {
    return low + (high - low) * static_cast<double>(Next() >> 11) / 9007199254740992.0;
  }
  // The items must not be empty: Below(0) answers 0, and items[0] would then lie outside the
  // vector. Callers test for that or use lists that are sure to have an entry, such as labels_.
  // The result refers into the vector, so it must not be kept across a push_back.
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }
  // A braced list in a call gives the template above no type to deduce, so such calls come here.
  // Naming a text twice in the list doubles its weight.
  const char* Pick(std::initializer_list<const char*> items) {
    return items.begin()[Below(static_cast<int>(items.size()))];
  }

 private:
  // Each step can be undone (a shift folded in by xor, a multiplication by an odd number), so two
  // different states give two different results. It is static since the constructor calls it
  // before state_ has a value.
  static std::uint64_t Mixed(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  std::uint64_t state_;
};

// An attribute value as XML holds it: the special characters and the white space that attribute
// normalisation would turn into blanks are written as references.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\t':
        out += "&#9;";
        break;
      // Other bytes pass unchanged, among them those of a UTF-8 letter beyond ASCII, none of which
      // can equal a character above.
      default:
        out += c;
    }
  }
  return out;
}

// The leading blank lets attributes be strung together straight after a tag name. Callers pass the
// raw value; escaping it beforehand would escape the ampersands twice.
std::string Attr(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + Escaped(value) + "\"";
}

// Six decimals, rounded: 0.35 becomes 0.350000. The buffer is ample for the positions and sizes
// passed here, which stay within about a thousand.
std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// Id("h", 12) gives h12. The prefix keeps the number ranges apart, so c0, r0 and bv0 can stand in
// one design.
std::string Id(const char* prefix, int number) { return prefix + std::to_string(number); }

// Names a user may type, the awkward ones first: the generators must cope with every one.
const std::vector<std::string>& AwkwardNames() {
  // Built at the first call and kept until the program ends, so a reference that Pick returns into
  // it stays good.
  static const std::vector<std::string> names = {
      "",
      "a",
      "Z",
      "7",
      "front desk",
      "front_desk",
      "front-desk",
      "a;b",
      "end;",
      "two\nlines",
      "ends in a break\n",
      "tab\there",
      "l'\u00E9t\u00E9",
      "Gr\u00F6\u00DFe",
      "\u65E5\u672C\u8A9E",
      "<&>\"'",
      "(x) = !y",
      "  padded  ",
      "a-b c-d",
      "pay/refund",
      ".hidden",
      "name that goes on and on well past sixty-four characters of text in all",
  };
  return names;
}

const std::vector<std::string>& PlainNames() {
  static const std::vector<std::string> names = {
      "order", "pay",   "ship",   "check", "store", "notify", "Client", "Server", "Bank",
      "Shop",  "login", "search", "reply", "retry", "cancel", "audit",  "fetch",  "deliver",
      "bill",  "track", "Agent",  "Queue", "Stock", "Depot",  "Clerk",  "mail",   "scan"};
  return names;
}

// Positions and sizes in map units (the map is 2 units wide); the file holds half of them.
struct Box {
  int id = 0;
  // Absolute for a nested box too, although its text holds fractions of the parent; children and
  // elements can thus be placed without walking up the parents.
  double x = 0, y = 0, w = 0, h = 0;  // absolute
};

// A stub's inputs and outputs: the element before an input (after an output) and its number.
struct StubRecord {
  int map = 0;
  int stub = 0;
  // Each pair is an element id and a number from next_stub_node_, in the order in which the paths
  // joined. The stub's own text and the plug-in bindings both write that number, which is what
  // ties them together.
  std::vector<std::pair<int, int>> entries;
  std::vector<std::pair<int, int>> exits;
};

struct MapRecord {
  int id = 0;
  bool plugin = false;
  // Holds each start point AddStart makes for the map, also one that another path's end leads
  // into, so bindings and scenarios may pick that one as well.
  std::vector<int> starts;
  std::vector<int> free_ends;  // end points that lead nowhere: what a plug-in binding may take
};

enum Kind {
  kOther,
  // Open looks for this kind to tell whether a path can go on without a new point.
  kEmptyPoint,
  // ElementText looks for this kind to build the body from the stub's record.
  kStubElement,
};

// One element of the map being made: its "hyperedge" text is written once the map is complete,
// since a stub learns its inputs and outputs as later paths join it.
struct Element {
  int id = 0;
  Kind kind = kOther;
  std::string head;  // the attributes of "hyperedge" after its id
  std::string body;  // the kind element; a stub's is made from its record
  int stub = -1;     // index of the stub's record
  std::string stub_tag;
  std::string stub_tail;  // its service requests and conditions
  // In map units, halved when written; they mean something only when `positioned` is set.
  double x = 0, y = 0;
  bool positioned = false;
};

// One maker makes one design: Make appends to the design-wide texts and nothing empties them, so a
// second call would repeat their entries. The methods that add elements belong inside MakeMap,
// which sets map_ and fills labels_ before the first path.
class DesignMaker {
 public:
  explicit DesignMaker(std::uint32_t seed) : random_(seed), seed_(seed) {}

  std::string Make();

 private:
  // ---- Texts
  std::string Name() {
    // Nothing keeps names distinct, and one may be empty, so the parts of a design are told apart
    // by id alone. A plain name looks like "pay" or "pay 17".
    if (random_.Chance(35)) return random_.Pick(AwkwardNames());
    std::string name = random_.Pick(PlainNames());
    if (random_.Chance(40)) name += " " + std::to_string(random_.Below(20));
    return name;
  }
  std::string Description() { return random_.Chance(70) ? Name() : "said\non two lines\n"; }
  // A stored condition ("bv%d" references); now and then one that does not parse or names a
  // variable the design does not have.
  std::string Condition();
  // Drawn for each branch or binding by itself, so the values of one fork need not add up to one,
  // and some are larger than one.
  std::string Probability() {
    return random_.Pick({"0.000000", "0.300000", "0.500000", "0.700000", "1.000000", "1.500000",
                         "3.000000", "250.000000"});
  }
  std::string ConditionList(const char* list, const char* item);

  // ---- Design-wide sections
  void MakeDirectories();
  void MakeVariables();
  void MakeComponents();
  void MakeResponsibilities();
  int NewVariable(const std::string& name);

  // ---- Maps
  void MakeMap(bool plugin);
  void MakeBoxes();
  void Position(Element* element);
  int Add(Kind kind, const std::string& head, const std::string& body, bool positioned = true);
  void Connect(int from, int to) { connections_.emplace_back(from, to); }
  int NewEmpty();
  // An empty point whose output is free after `from`: `from` itself when it is one.
  int Open(int from);
  std::string NameAttr() { return Attr("hyperedge-name", Name()); }

  void Path(int depth);
  int AddStart();
  // A few items after `from`: the element whose output is still open, or -1 when the path has
  // ended (in the branches of a fork, or in a ring of stubs).
  int Extend(int from, int depth);
  // Extends the path from `from` and ends it.
  void Complete(int from, int depth) {
    const int last = Extend(from, depth);
    if (last >= 0) Finish(last, depth);
  }
  // A connect after the end point `end`, leading into `target`.
  void ConnectVia(int end, int target) {
    const int connect = Add(kOther, "", "<connect></connect>\n", false);
    Connect(end, connect);
    Connect(connect, target);
  }
  // One item after `from`, deeper items being simpler: as Extend.
  int Item(int from, int depth);
  // Ends the path after `last`: at an end point (which may trigger a timer or wait or lead into
  // another path's start point), or into a join or a stub of the map.
  void Finish(int last, int depth);
  int Simple(int from);
  int Fork(int from, int depth, bool and_fork);
  int Loop(int from, int depth);
  int Waiting(int from, int depth, bool timer);
  int StubItem(int from, int depth);
  int NewStub();
  void StubInput(int stub_element, int before);
  void StubOutput(int stub_element, int after);
  std::string MapText(const MapRecord& map, const std::string& name);
  std::string ElementText(const Element& element);

  // ---- After the maps
  std::string PluginBindings();
  std::string Annotations();
  std::string ScenarioList();

  Random random_;
  std::uint32_t seed_;
  // Not reset between maps: an "h" id stands for one element in the whole design, which lets a
  // binding in one map name a start point of another.
  int next_element_ = 1;
  int next_reference_ = 0;
  int next_label_ = 0;
  // Counts inputs and outputs of all stubs together: the first stub may have si1 and so2, and the
  // next input is then si3.
  int next_stub_node_ = 1;

  std::vector<int> devices_;
  std::vector<int> data_stores_;
  std::vector<int> access_modes_;
  // Grows while the maps are made, as Waiting adds a timeout variable for most timers.
  std::vector<int> variables_;
  std::string variable_text_;
  std::vector<int> components_;
  // Components written as a pool of type "plugin"; PluginBindings offers them the plug-in maps.
  std::vector<int> plugin_pools_;
  std::string component_text_;
  std::vector<int> responsibilities_;
  std::string responsibility_text_;
  std::string directory_text_;

  std::vector<MapRecord> maps_;
  std::string root_text_;
  std::string plugin_text_;
  std::vector<StubRecord> stubs_;
  // Kept from map to map, like goal_tags_, so a requirement or a goal may run from one map to
  // another.
  std::vector<int> timestamps_;
  std::vector<int> goal_tags_;

  // The map being made.
  MapRecord* map_ = nullptr;
  std::vector<Element> elements_;
  std::vector<std::size_t> element_index_;  // by id: position in elements_ + 1, 0 none
  // The order counts, since MapText writes the connections as they stand here and Loop relies on
  // which comes first.
  std::vector<std::pair<int, int>> connections_;
  std::string branching_;
  std::string enforce_;
  std::vector<Box> boxes_;
  std::string boxes_text_;
  std::vector<int> labels_;
  std::vector<int> open_waits_;  // timers and waits no end point triggers yet
  // A join is entered after its own branches have reached it, so a later path, even the one
  // leading out of it, may come back to it.
  std::vector<int> joins_;       // or-joins and and-joins more paths may lead into
  std::vector<int> map_stubs_;   // stub elements more paths may lead into
};

// ---- Texts

std::string DesignMaker::Condition() {
  // Tried before the variables are looked at, so these texts also turn up in a design without
  // variables.
  if (random_.Chance(4)) return random_.Pick({"bv&", "((bv0", "bv9999", "no such name", ""});
  if (variables_.empty() || random_.Chance(10)) return random_.Pick({"T", "F"});
  // Picks from variables_, which the line above has made sure is not empty.
  auto operand = [this] {
    return std::string(random_.Chance(30) ? "!" : "") + Id("bv", random_.Pick(variables_));
  };
  // One to three operands, as in "bv0 & !bv2 ~ bv1". The ampersand stays bare here because Attr
  // escapes the whole text later.
  std::string text = operand();
  for (int more = random_.Below(3); more > 0; --more) {
    text += random_.Pick({" & ", " + ", " = ", " ~ "}) + operand();
  }
  return random_.Chance(20) ? "(" + text + ")" : text;
}

// `list` and `item` are tag names and are written as given, without escaping. One or two items are
// made, so the list is not empty.
std::string DesignMaker::ConditionList(const char* list, const char* item) {
  std::string text = std::string("<") + list + " composition=\"AND\">\n";
  for (int i = 1 + random_.Below(2); i > 0; --i) {
    text += std::string("<") + item + Attr("name", Name());
    if (random_.Chance(40)) text += Attr("description", Description());
    text += " />\n";
  }
  return text + "</" + list + ">\n";
}

// ---- Design-wide sections

void DesignMaker::MakeDirectories() {
  std::string devices;
  for (int i = random_.Below(4); i > 0; --i) {
    // The index serves as the id, so the first device is dv0 and picking from devices_ gives an id
    // that was written.
    const int id = static_cast<int>(devices_.size());
    devices_.push_back(id);
    devices += "<device" + Attr("device-id", Id("dv", id)) +
               Attr("device-type", random_.Pick({"processor", "disk", "dsp", "other"})) +
               Attr("device-name", Name()) + Attr("description", Name()) +
               Attr("op-time", random_.Pick({"0.000000e+00", "1.000000e+00", "2.500000e-01"})) +
               " />\n";
  }
  if (!devices.empty())
    directory_text_ += "<device-directory>\n" + devices + "</device-directory>\n";
  std::string stores;
  for (int i = random_.Below(4); i > 0; --i) {
    const int id = static_cast<int>(data_stores_.size());
    data_stores_.push_back(id);
    stores += "<data-store" + Attr("data-store-id", Id("ds", id)) +
              Attr("data-store-item", Name()) + " />\n";
  }
  // Made only when there is a store to go with. The ids start at 100, so the first mode is am100
  // and not the twin of a store's number.
  for (int i = data_stores_.empty() ? 0 : 1 + random_.Below(2); i > 0; --i) {
    const int id = 100 + static_cast<int>(access_modes_.size());
    access_modes_.push_back(id);
    stores += "<access-mode" + Attr("access-mode-id", Id("am", id)) +
              Attr("access-mode-item", random_.Pick({"read", "write", "read; write", ""})) +
              " />\n";
  }
  // Without stores the section is mostly left out, but one time in ten it is written empty.
  if (!stores.empty() || random_.Chance(10))
    directory_text_ += "<data-store-directory>\n" + stores + "</data-store-directory>\n";
}

// The text is collected apart and written by Make after the maps, so a variable may be added while
// a map is being made. Names are not checked against earlier ones.
int DesignMaker::NewVariable(const std::string& name) {
  const int id = static_cast<int>(variables_.size());
  variables_.push_back(id);
  variable_text_ += "<boolean-variable" + Attr("boolvar-id", Id("bv", id)) + Attr("name", name) +
                    Attr("ref-count", "0") + " />\n";
  return id;
}

void DesignMaker::MakeVariables() {
  for (int i = random_.Below(5); i > 0; --i) NewVariable(Name());
}

void DesignMaker::MakeComponents() {
  std::vector<std::string> names;
  // Two names that differ only in a blank and an underscore: turning blanks into underscores makes
  // them one, so a generator that does so must still keep the two components apart.
  if (random_.Chance(35)) names = {"front desk", "front_desk"};
  for (int i = random_.Below(7); i > 0; --i) names.push_back(Name());
  for (const std::string& name : names) {
    const int id = static_cast<int>(components_.size());
    components_.push_back(id);
    std::string text = "<component" + Attr("component-id", Id("c", id)) +
                       Attr("component-name", name) +
                       Attr("formal", random_.Chance(20) ? "yes" : "no") +
                       Attr("colour", std::to_string(random_.Below(8)));
    if (random_.Chance(30)) text += Attr("description", Description());
    text += ">\n";
    if (random_.Chance(20)) {
      // "plugin" stands twice among six, so a third of the pools are of that type.
      const char* type = random_.Pick({"plugin", "plugin", "team", "object", "process", "none"});
      if (std::string(type) == "plugin") plugin_pools_.push_back(id);
      text += "<pool" + Attr("type", type) + " />\n";
    } else {
      // The attributes are drawn apart from each other: a component may say replicated "no" and
      // still carry a replication factor of 12.
      text += "<regular" +
              Attr("type", random_.Pick({"team", "object", "process", "isr", "agent", "other"})) +
              Attr("protected", random_.Chance(20) ? "yes" : "no") +
              Attr("replicated", random_.Chance(20) ? "yes" : "no") +
              Attr("replication-factor", random_.Pick({"1", "3", "12"})) +
              Attr("slot", random_.Chance(10) ? "yes" : "no");
      if (!devices_.empty() && random_.Chance(40))
        text += Attr("processor-id", Id("dv", random_.Pick(devices_)));
      text += " />\n";
    }
    component_text_ += text + "</component>\n";
  }
}

// Must run after MakeDirectories and MakeVariables, whose ids it picks from. The timeout variables
// of the timers do not exist yet, so no operation or condition here names one.
void DesignMaker::MakeResponsibilities() {
  // At least one is made, because Simple picks from responsibilities_ without testing it.
  for (int i = 1 + random_.Below(6); i > 0; --i) {
    const int id = static_cast<int>(responsibilities_.size());
    responsibilities_.push_back(id);
    std::string text = "<responsibility" + Attr("resp-id", Id("r", id)) + Attr("resp-name", Name());
    if (random_.Chance(30)) text += Attr("exec-sequence", Name());
    if (random_.Chance(30)) text += Attr("description", Description());
    text += ">\n";
    if (!data_stores_.empty() && !access_modes_.empty() && random_.Chance(40)) {
      text += "<data-store-spec>\n";
      for (int n = 1 + random_.Below(2); n > 0; --n) {
        text += "<data-store-access" + Attr("data-store-id", Id("ds", random_.Pick(data_stores_))) +
                Attr("access-mode-id", Id("am", random_.Pick(access_modes_))) + " />\n";
      }
      text += "</data-store-spec>\n";
    }
    if (random_.Chance(50)) {
      text += "<service-request-spec>\n";
      for (int n = 1 + random_.Below(2); n > 0; --n) {
        // Without devices the type is the plain word "processor", so Pick is not reached with an
        // empty list.
        const std::string type = devices_.empty() || random_.Chance(30)
                                     ? std::string("processor")
                                     : Id("dv", random_.Pick(devices_));
        text += "<service-request" + Attr("service-type", type) +
                Attr("request-number", random_.Pick({"1", "2", "0.5", "0"})) + " />\n";
      }
      text += "</service-request-spec>\n";
    }
    if (!variables_.empty() && random_.Chance(40)) {
      text += "<variable-operation-list>\n";
      for (int n = 1 + random_.Below(2); n > 0; --n) {
        // Mostly a constant, otherwise a whole condition, which may be one of the malformed texts
        // of Condition.
        const std::string value = random_.Chance(70) ? random_.Pick({"T", "F"}) : Condition();
        text += "<variable-operation" + Attr("variable-id", Id("bv", random_.Pick(variables_))) +
                Attr("value", value) + " />\n";
      }
      text += "</variable-operation-list>\n";
    }
    if (random_.Chance(20)) text += ConditionList("precondition-list", "condition");
    if (random_.Chance(10)) text += ConditionList("postcondition-list", "condition");
    if (random_.Chance(10)) {
      text += "<dynamic-resp" +
              Attr("type", random_.Pick({"create", "destroy", "move", "move-stay", "copy"})) +
              Attr("direction", "UP") + Attr("sourcepool", Name()) +
              Attr("arrow-length", "0.100000") + " />\n";
    }
    responsibility_text_ += text + "</responsibility>\n";
  }
}

// ---- Maps

void DesignMaker::MakeBoxes() {
  // None to four boxes. A nested box can become the parent of the next one, so they may lie up to
  // four deep.
  for (int i = random_.Below(5); i > 0; --i) {
    Box box;
    box.id = next_reference_++;
    std::string text = "<component-ref" + Attr("component-ref-id", Id("cr", box.id));
    const bool nested = !boxes_.empty() && random_.Chance(45);
    if (nested) {
      // Inside its parent, in fractions of the parent's size.
      const Box parent = random_.Pick(boxes_);
      // Start and size add up to at most 0.5 + 0.45 = 0.95, so the child stays inside its parent.
      // With the parent at x 0.4 and 0.5 wide, rx 0.2 puts the child at 0.5, and fx is written as
      // 0.100000.
      const double rx = random_.Between(0.05, 0.5), ry = random_.Between(0.05, 0.5);
      const double rw = random_.Between(0.2, 0.45), rh = random_.Between(0.2, 0.45);
      box.x = parent.x + parent.w * rx;
      box.y = parent.y + parent.h * ry;
      box.w = parent.w * rw;
      box.h = parent.h * rh;
      text += Attr("fx", Fixed(rx / 2)) + Attr("fy", Fixed(ry / 2)) + Attr("width", Fixed(rw / 2)) +
              Attr("height", Fixed(rh / 2));
      text += Attr("anchored", random_.Chance(20) ? "yes" : "no");
      if (!components_.empty() && random_.Chance(85))
        text += Attr("referenced-component", Id("c", random_.Pick(components_)));
      text += Attr("component-parent", Id("cr", parent.id));
    } else {
      box.x = random_.Between(0.03, 1.4);
      box.y = random_.Between(0.03, 1.1);
      box.w = random_.Between(0.2, 0.9);
      box.h = random_.Between(0.2, 0.7);
      // Drawn before the text is made, so the file and the record agree; boxes nested in this one
      // and elements placed in it move far away with it.
      if (random_.Chance(4)) box.x = random_.Between(-900.0, 900.0);
      text += Attr("fx", Fixed(box.x / 2)) + Attr("fy", Fixed(box.y / 2)) +
              Attr("width", Fixed(box.w / 2)) + Attr("height", Fixed(box.h / 2));
      text += Attr("anchored", random_.Chance(20) ? "yes" : "no");
      if (!components_.empty() && random_.Chance(85))
        text += Attr("referenced-component", Id("c", random_.Pick(components_)));
    }
    if (random_.Chance(25)) text += Attr("role", Name());
    if (random_.Chance(10)) text += Attr("fixed", "yes");
    boxes_text_ += text + ">\n</component-ref>\n";
    // Added only now, so a box cannot be picked as its own parent.
    boxes_.push_back(box);
  }
}

void DesignMaker::Position(Element* element) {
  element->positioned = true;
  if (random_.Chance(3)) {
    // Far outside the map: the reader takes positions up to 1000 map units.
    element->x = random_.Between(-999.0, 999.0);
    element->y = random_.Between(-999.0, 999.0);
    return;
  }
  // Keeps a tenth of the box free on each side: in a box at x 0.4 that is 0.5 wide, x falls
  // between 0.45 and 0.85.
  if (!boxes_.empty() && random_.Chance(65)) {
    const Box& box = random_.Pick(boxes_);
    element->x = box.x + box.w * random_.Between(0.1, 0.9);
    element->y = box.y + box.h * random_.Between(0.1, 0.9);
    return;
  }
  // Anywhere on the map, which may still happen to be inside a box.
  element->x = random_.Between(0.05, 1.95);
  element->y = random_.Between(0.05, 1.6);
}

// Gives the element its id and files it under that id. The index holds the position plus one, so
// the first element of a map is stored as 1 and 0 is left to mean none. Growing elements_ moves
// its contents: a reference to an element must not be used after another Add.
int DesignMaker::Add(Kind kind, const std::string& head, const std::string& body, bool positioned) {
  Element element;
  element.id = next_element_++;
  element.kind = kind;
  element.head = head;
  element.body = body;
  if (positioned) Position(&element);
  elements_.push_back(element);
  // Ids run on from earlier maps while the index is cleared, so a map whose first id is 40 fills
  // the slots 0 to 39 with 0 here.
  if (element_index_.size() <= static_cast<std::size_t>(element.id))
    element_index_.resize(static_cast<std::size_t>(element.id) + 1, 0);
  element_index_[static_cast<std::size_t>(element.id)] = elements_.size();
  return element.id;
}

// Needs labels_ filled, which MakeMap sees to before it makes any path.
int DesignMaker::NewEmpty() {
  std::string body = "<empty-segment" + Attr("path-label-id", Id("pl", random_.Pick(labels_)));
  if (random_.Chance(5))
    body += Attr("characteristics", random_.Pick({"direction-arrow", "failure-point", "shared"}));
  if (random_.Chance(5)) body += Attr("show-label", "yes");
  body += ">\n";
  if (random_.Chance(4)) body += ConditionList("precondition-list", "condition");
  if (random_.Chance(3)) body += ConditionList("postcondition-list", "condition");
  return Add(kEmptyPoint, "", body + "</empty-segment>\n");
}

// This is what puts an empty point between two items of a path. After a start h1 it makes an empty
// point h2 and connects the two; after an empty point it adds nothing. A second call for the same
// element that is not an empty point would give it a second output.
int DesignMaker::Open(int from) {
  const std::size_t at = element_index_[static_cast<std::size_t>(from)];
  if (at != 0 && elements_[at - 1].kind == kEmptyPoint) return from;
  const int empty = NewEmpty();
  Connect(from, empty);
  return empty;
}

// Also records the point in map_->starts, so map_ must be set.
int DesignMaker::AddStart() {
  std::string body = "<start";
  // Values with all six decimals the file keeps, some beyond six significant digits.
  switch (random_.Below(6)) {
    case 0:
      body += Attr("arrival", "exponential") + Attr("mean", "8.799472");
      break;
    case 1:
      body += Attr("arrival", "deterministic") + Attr("value", "1234.567871");
      break;
    case 2:
      body += Attr("arrival", "uniform") + Attr("low", "0.500000") + Attr("high", "40.000001");
      break;
    case 3:
      body += Attr("arrival", "erlang") + Attr("mean", "2.718282") + Attr("kernel", "3.000000");
      break;
    // The value holds a real line break after "0.5)" and, further on, a backslash followed by the
    // letter n. Escaped turns the first into a reference and leaves the second alone, so a reader
    // can tell them apart.
    case 4:
      body += Attr("arrival", "expert") +
              Attr("expert-distribution", "gamma(2, 0.5)\nper hour, C:\\new");
      break;
    default:
      break;
  }
  if (random_.Chance(20)) {
    body +=
        Attr("stream-type", "closed") + Attr("population-size", std::to_string(random_.Below(9)));
  } else {
    body += Attr("stream-type", "open");
  }
  if (random_.Chance(15)) body += Attr("logical-condition", Condition());
  body += Attr("label-alignment", random_.Chance(80) ? "centered" : "flush") + " >\n";
  if (random_.Chance(15)) body += ConditionList("precondition-list", "condition");
  if (random_.Chance(10)) body += ConditionList("triggering-event-list", "event");
  const int start = Add(kOther, NameAttr(), body + "</start>\n");
  map_->starts.push_back(start);
  return start;
}

// Start points are the roots of a map, so no other element needs to lead here.
void DesignMaker::Path(int depth) { Complete(AddStart(), depth); }

// Up to five items at depth 0 and up to three below. With no steps `from` itself comes back, so
// the result may be an empty point or any other element; callers pass it through Open. The loop
// stops as soon as an item answers -1.
int DesignMaker::Extend(int from, int depth) {
  for (int steps = random_.Below(depth == 0 ? 6 : 4); steps > 0 && from >= 0; --steps)
    from = Item(from, depth);
  return from;
}

// From depth 3 on the roll stays below 40 and only Simple is reached, which ends the recursion.
// Above that the shares in percent are 40 simple, 10 or-fork, 8 and-fork, 6 loop, 10 timer, 8 wait
// and 18 stub.
int DesignMaker::Item(int from, int depth) {
  const int roll = random_.Below(depth >= 3 ? 40 : 100);
  if (roll < 40) return Simple(from);
  if (roll < 50) return Fork(from, depth, false);
  if (roll < 58) return Fork(from, depth, true);
  if (roll < 64) return Loop(from, depth);
  if (roll < 74) return Waiting(from, depth, true);
  if (roll < 82) return Waiting(from, depth, false);
  return StubItem(from, depth);
}

// Seven in ten are responsibilities, two timestamps and one a goal tag; the last two are
// remembered for Annotations.
int DesignMaker::Simple(int from) {
  int element = 0;
  const int roll = random_.Below(10);
  if (roll < 7) {
    std::string body = "<responsibility-ref" +
                       Attr("resp-id", Id("r", random_.Pick(responsibilities_))) +
                       Attr("direction", random_.Pick({"UP", "DOWN", "LEFT", "RIGHT"}));
    if (random_.Chance(20)) body += Attr("arrow-position", random_.Pick({"left", "right"}));
    element = Add(kOther, "", body + " />\n");
  } else if (roll < 9) {
    std::string body = "<timestamp-point" + Attr("orientation", std::to_string(random_.Below(4)));
    if (random_.Chance(80)) body += Attr("reference", random_.Pick({"previous", "next"}));
    element = Add(kOther, NameAttr(), body + " />\n");
    timestamps_.push_back(element);
  } else {
    element = Add(kOther, NameAttr(), "<goal-tag></goal-tag>\n");
    goal_tags_.push_back(element);
  }
  // The element exists before the point in front of it: after a start h1 the responsibility is h2
  // and the empty point h3, connected as h1 to h3 to h2. Ids therefore do not follow the order of
  // the path.
  Connect(Open(from), element);
  return element;
}

// The choices are tried in turn, and each that is taken returns, so an end point is made only when
// the path goes into no join or stub.
void DesignMaker::Finish(int last, int depth) {
  // The join may be one this path has already passed, which makes a cycle in the map.
  if (!joins_.empty() && random_.Chance(20)) {
    Connect(Open(last), random_.Pick(joins_));
    return;
  }
  // The connection and the stub's input record must be made together: the first is written as a
  // connection, the second as the stub's entry.
  if (!map_stubs_.empty() && random_.Chance(10)) {
    const int before = Open(last);
    const int stub = random_.Pick(map_stubs_);
    Connect(before, stub);
    StubInput(stub, before);
    return;
  }
  std::string body =
      "<end-point" + Attr("label-alignment", random_.Chance(80) ? "centered" : "flush") + " >\n";
  if (random_.Chance(15)) body += ConditionList("postcondition-list", "condition");
  if (random_.Chance(10)) body += ConditionList("resulting-event-list", "event");
  const int end = Add(kOther, NameAttr(), body + "</end-point>\n");
  Connect(Open(last), end);
  if (!open_waits_.empty() && random_.Chance(45)) {
    // The end point triggers a timer or wait: often one on its own path.
    const std::size_t at =
        static_cast<std::size_t>(random_.Below(static_cast<int>(open_waits_.size())));
    const int waiting = open_waits_[at];
    // Taken off the list, so no second end point triggers the same timer or wait.
    open_waits_.erase(open_waits_.begin() + static_cast<long>(at));
    ConnectVia(end, waiting);
    return;
  }
  // The limit on the depth keeps paths that lead into paths from going on without end.
  if (depth < 3 && random_.Chance(12)) {
    // The end point leads into the start point of another path.
    const int start = AddStart();
    ConnectVia(end, start);
    Complete(start, depth + 1);
    return;
  }
  // Only an end point that leads nowhere gets here; the plug-in bindings attach the outputs of a
  // stub to such points.
  map_->free_ends.push_back(end);
}

// An or-fork or an and-fork; its branches meet again at a join of the same kind or end apart.
int DesignMaker::Fork(int from, int depth, bool and_fork) {
  // Two or three branches. The result is the join, or -1 when no branch is left to go on from.
  const int branches = 2 + random_.Below(2);
  const std::string bar = Attr("orientation", "0") + ">\n</synchronization>\n";
  const int fork =
      and_fork ? Add(kOther, "",
                     "<synchronization" + Attr("cardinality-source", "1") +
                         Attr("cardinality-target", std::to_string(branches)) + bar)
               : Add(kOther, NameAttr(),
                     "<fork" + Attr("orientation", std::to_string(random_.Below(4))) + " />\n");
  Connect(Open(from), fork);
  const bool rejoin = random_.Chance(55);
  std::vector<int> lasts;
  std::string spec = "<path-branching-spec" + Attr("fork-id", Id("h", fork)) + " >\n";
  for (int branch = branches; branch > 0; --branch) {
    // Each branch opens with an empty point of its own, since the branching text names the branch
    // by that point's id.
    const int first = NewEmpty();
    Connect(fork, first);
    if (!and_fork) {
      spec += "<path-branching-characteristic" +
              Attr("characteristic", random_.Chance(80) ? "" : Name()) +
              Attr("probability", Probability()) + Attr("empty-segment", Id("h", first));
      if (random_.Chance(65)) spec += Attr("branch-condition", Condition());
      spec += " />\n";
    }
    const int last = Extend(first, depth + 1);
    // The branch has ended by itself, so it neither reaches the join nor needs an end point.
    if (last < 0) continue;
    if (rejoin) {
      lasts.push_back(last);
    } else {
      Finish(last, depth + 1);
    }
  }
  // The text was gathered for an and-fork too, but is dropped there as it has no branch entries.
  // Some or-forks also go without it.
  if (!and_fork && random_.Chance(92)) branching_ += spec + "</path-branching-spec>\n";
  // Covers both cases: the branches were ended one by one, or all of them had already ended inside
  // Extend.
  if (lasts.empty()) return -1;
  // The cardinality counts the branches that arrive: of three branches with one lost in a ring of
  // stubs, the and-join is written with a source of 2. A single branch still gets a join.
  const int join =
      and_fork ? Add(kOther, "",
                     "<synchronization" + Attr("cardinality-source", std::to_string(lasts.size())) +
                         Attr("cardinality-target", "1") + bar)
               : Add(kOther, "",
                     "<join" + Attr("orientation", std::to_string(random_.Below(4))) + " />\n");
  for (int last : lasts) Connect(Open(last), join);
  joins_.push_back(join);
  return join;
}

// The loop element has two inputs and two outputs, and their order in connections_ tells the main
// one from the other. The path goes on from `exit`, while the body is built one level deeper and
// led back.
int DesignMaker::Loop(int from, int depth) {
  std::string body =
      "<loop" + Attr("orientation",
                     random_.Pick({"FORWARD_UP", "FORWARD_DOWN", "BACKWARD_UP", "UPWARD_LEFT"}));
  if (random_.Chance(70))
    body += Attr("exit-condition", random_.Pick({"3 times", "until done", ""}));
  const int loop = Add(kOther, NameAttr(), body + " />\n");
  Connect(Open(from), loop);  // the main entry comes first
  const int exit = NewEmpty();
  Connect(loop, exit);  // the main exit before the loop-back exit
  const int body_first = NewEmpty();
  Connect(loop, body_first);
  const int last = Extend(body_first, depth + 1);
  // An empty body leads straight back through its one empty point. A body that ended by itself
  // gives the loop no second input.
  if (last >= 0) Connect(Open(last), loop);
  return exit;
}

// Makes a timer or a plain waiting place; the path goes on from the empty point behind it, which
// is connected before the timeout path.
int DesignMaker::Waiting(int from, int depth, bool timer) {
  std::string body = "<waiting-place" + Attr("timer", timer ? "yes" : "no");
  if (timer && random_.Chance(85)) {
    // Adds a variable to the whole design, so conditions drawn from now on may name it too. The
    // name may repeat an earlier one.
    const int variable = NewVariable(Name() + "_timeout");
    body += Attr("timeout-variable", Id("bv", variable));
  }
  if (random_.Chance(40)) body += Attr("wait-type", Name());
  if (random_.Chance(10)) body += Attr("logical-condition", Condition());
  body += " >\n";
  if (random_.Chance(10)) body += ConditionList("precondition-list", "condition");
  if (random_.Chance(10)) body += ConditionList("triggering-event-list", "event");
  const int waiting = Add(kOther, NameAttr(), body + "</waiting-place>\n");
  Connect(Open(from), waiting);
  const int main = NewEmpty();
  Connect(waiting, main);
  // Entered before the timeout path is made; otherwise an end point on that path could not find
  // this timer to trigger.
  if (random_.Chance(80)) open_waits_.push_back(waiting);
  if (timer && random_.Chance(70)) {
    // The timeout path, which may come back to trigger the timer itself.
    const int abort = Add(kOther, "", "<abort></abort>\n", false);
    Connect(waiting, abort);
    const int first = NewEmpty();
    Connect(abort, first);
    Complete(first, depth + 1);
  }
  return main;
}

// Makes the stub without connecting it: the caller adds the connections and reports each through
// StubInput or StubOutput. The record's index is taken first and the record pushed last, with no
// other stub made in between.
int DesignMaker::NewStub() {
  const int record = static_cast<int>(stubs_.size());
  const bool dynamic = random_.Chance(50);
  std::string tag = "<stub";
  if (random_.Chance(90)) tag += Attr("type", dynamic ? "dynamic" : "static");
  tag += Attr("shared", random_.Chance(10) ? "yes" : "no");
  if (dynamic && random_.Chance(50)) tag += Attr("selection-policy", Name());
  tag += " >\n";
  std::string tail;
  if (random_.Chance(15)) tail += ConditionList("precondition-list", "condition");
  if (random_.Chance(10)) tail += ConditionList("postcondition-list", "condition");
  const int stub = Add(kStubElement, NameAttr(), "");
  // Taken after Add and used up before the next one, which could move the elements.
  Element& element = elements_[element_index_[static_cast<std::size_t>(stub)] - 1];
  element.stub = record;
  element.stub_tag = tag;
  element.stub_tail = tail;
  if (random_.Chance(25)) {
    std::string requests = "<service-request-spec>\n";
    const std::string type =
        devices_.empty() ? std::string("processor") : Id("dv", random_.Pick(devices_));
    requests +=
        "<service-request" + Attr("service-type", type) + Attr("request-number", "1") + " />\n";
    // Puts the service requests in front of the conditions made earlier.
    element.stub_tail = requests + "</service-request-spec>\n" + element.stub_tail;
  }
  StubRecord stub_record;
  stub_record.map = map_->id;
  stub_record.stub = stub;
  stubs_.push_back(stub_record);
  map_stubs_.push_back(stub);
  return stub;
}

// The element must be a stub of the map being made, since the index does not know those of earlier
// maps. The caller must have connected, or go on to connect, `before` to the stub.
void DesignMaker::StubInput(int stub_element, int before) {
  const Element& element = elements_[element_index_[static_cast<std::size_t>(stub_element)] - 1];
  stubs_[static_cast<std::size_t>(element.stub)].entries.emplace_back(before, next_stub_node_++);
}

void DesignMaker::StubOutput(int stub_element, int after) {
  const Element& element = elements_[element_index_[static_cast<std::size_t>(stub_element)] - 1];
  stubs_[static_cast<std::size_t>(element.stub)].exits.emplace_back(after, next_stub_node_++);
}

// Gives a plain stub with one or two outputs, or a ring. Each connection to or from a stub is
// paired with its record.
int DesignMaker::StubItem(int from, int depth) {
  const int before = Open(from);
  const int first = NewStub();
  Connect(before, first);
  StubInput(first, before);
  if (random_.Chance(30)) {
    // Stubs in a ring: each leads into the next, the last back into the first.
    std::vector<int> ring = {first};
    // None to two more stubs. With none the ring is the first stub leading back into itself
    // through an empty point; with one it runs first, between, second, back, first.
    for (int more = random_.Below(3); more > 0; --more) {
      const int between = NewEmpty();
      Connect(ring.back(), between);
      StubOutput(ring.back(), between);
      const int stub = NewStub();
      Connect(between, stub);
      StubInput(stub, between);
      ring.push_back(stub);
    }
    const int back = NewEmpty();
    Connect(ring.back(), back);
    StubOutput(ring.back(), back);
    Connect(back, first);
    StubInput(first, back);
    if (random_.Chance(40)) return -1;  // no way out of the ring
    // The way out may leave from any stub of the ring, which then has two outputs.
    const int stub = random_.Pick(ring);
    const int out = NewEmpty();
    Connect(stub, out);
    StubOutput(stub, out);
    return out;
  }
  const int out = NewEmpty();
  Connect(first, out);
  StubOutput(first, out);
  // The second output becomes a path of its own, ended here; the caller goes on from the first.
  if (random_.Chance(20)) {
    const int other = NewEmpty();
    Connect(first, other);
    StubOutput(first, other);
    Complete(other, depth + 1);
  }
  if (random_.Chance(20)) {
    // The bindings the editor enforces between an input and an output.
    enforce_ += "<enforce-bindings" + Attr("stub-id", Id("h", first)) + " >\n<path-binding" +
                Attr("stub-entry-id", Id("si", before)) + Attr("stub-exit-id", Id("so", out)) +
                " />\n</enforce-bindings>\n";
  }
  return out;
}

// Run once for each element after the paths of the map are done, as a stub's record may gain
// entries up to then. It also draws random values, so it is not a pure conversion.
std::string DesignMaker::ElementText(const Element& element) {
  std::string text = "<hyperedge" + Attr("hyperedge-id", Id("h", element.id)) + element.head;
  if (element.positioned)
    text += Attr("fx", Fixed(element.x / 2)) + Attr("fy", Fixed(element.y / 2));
  if (random_.Chance(5)) text += Attr("description", Description());
  text += " >\n";
  // The body of other elements was complete when they were added; from here on the element is a
  // stub, and its index into stubs_ is valid.
  if (element.kind != kStubElement) return text + element.body + "</hyperedge>\n";
  const StubRecord& record = stubs_[static_cast<std::size_t>(element.stub)];
  text += element.stub_tag;
  text += "<stub-entry-list>\n";
  for (const auto& [before, number] : record.entries)
    text += "<stub-entry" + Attr("hyperedge-id", Id("h", before)) +
            Attr("stub-entry-id", Id("si", number)) + " />\n";
  text += "</stub-entry-list>\n<stub-exit-list>\n";
  for (const auto& [after, number] : record.exits)
    text += "<stub-exit" + Attr("hyperedge-id", Id("h", after)) +
            Attr("stub-exit-id", Id("so", number)) + " />\n";
  text += "</stub-exit-list>\n";
  return text + element.stub_tail + "</stub>\n</hyperedge>\n";
}

// Reads the lists of the map being made, so it must be called before MakeMap clears them for the
// next one.
std::string DesignMaker::MapText(const MapRecord& map, const std::string& name) {
  std::string text = "<model" + Attr("model-id", Id("m", map.id)) + Attr("model-name", name) +
                     Attr("title", random_.Chance(50) ? Name() : "") +
                     Attr("description", random_.Chance(20) ? Description() : "") + " >\n";
  text += "<path-spec>\n<path-label-list>\n";
  for (int label : labels_)
    text +=
        "<path-label" + Attr("path-label-id", Id("pl", label)) + Attr("label", Name()) + " />\n";
  text += "</path-label-list>\n<hypergraph>\n";
  for (const Element& element : elements_) text += ElementText(element);
  // One connection element for each pair, so a fork with three branches appears three times as a
  // source.
  for (const auto& [from, to] : connections_) {
    text += "<hyperedge-connection" + Attr("source-hyperedge", Id("h", from)) +
            " >\n<hyperedge-ref" + Attr("hyperedge-id", Id("h", to)) +
            " />\n</hyperedge-connection>\n";
  }
  text += branching_ + enforce_ + "</hypergraph>\n</path-spec>\n";
  if (!boxes_text_.empty()) text += "<structure-spec>\n" + boxes_text_ + "</structure-spec>\n";
  return text + "</model>\n";
}

// Builds one map from cleared lists, in the order labels, boxes, paths: empty points pick a label
// and elements are placed inside boxes. Stubs, timestamps, goal tags and the id counters are left
// alone because they belong to the whole design.
void DesignMaker::MakeMap(bool plugin) {
  MapRecord record;
  record.id = static_cast<int>(maps_.size());
  record.plugin = plugin;
  maps_.push_back(record);
  // Points into maps_, which grows only at the top of this method, so the pointer holds until it
  // is set back to null below.
  map_ = &maps_.back();
  elements_.clear();
  element_index_.clear();
  connections_.clear();
  branching_.clear();
  enforce_.clear();
  boxes_.clear();
  boxes_text_.clear();
  labels_.clear();
  open_waits_.clear();
  joins_.clear();
  map_stubs_.clear();
  for (int i = 1 + random_.Below(2); i > 0; --i) labels_.push_back(next_label_++);
  MakeBoxes();
  // At least one path, so each map has at least one start point.
  for (int paths = 1 + random_.Below(3); paths > 0; --paths) Path(0);
  (plugin ? plugin_text_ : root_text_) += MapText(*map_, Name());
  // The record stays in maps_ with its start points and free ends for the sections made later.
  map_ = nullptr;
}

// ---- After the maps

std::string DesignMaker::PluginBindings() {
  std::vector<const MapRecord*> plugins;
  for (const MapRecord& map : maps_) {
    if (map.plugin) plugins.push_back(&map);
  }
  std::string text;
  for (const StubRecord& stub : stubs_) {
    if (plugins.empty()) break;
    const int roll = random_.Below(100);
    // In percent: 25 no plug-in, 45 one, 20 two, 10 three.
    int count = roll < 25 ? 0 : roll < 70 ? 1 : roll < 90 ? 2 : 3;
    std::vector<const MapRecord*> taken;
    for (; count > 0; --count) {
      const MapRecord* plugin = random_.Pick(plugins);
      bool twice = false;
      for (const MapRecord* other : taken) twice = twice || other == plugin;
      // A repeated pick is dropped and not drawn again, so with a single plug-in map a count of 3
      // still gives one binding.
      if (twice) continue;
      taken.push_back(plugin);
      text += "<plugin-binding" + Attr("parent-map-id", Id("m", stub.map)) +
              Attr("submap-id", Id("m", plugin->id)) + Attr("stub-id", Id("h", stub.stub));
      if (random_.Chance(60)) text += Attr("branch-condition", Condition());
      text += Attr("probability", Probability()) + " >\n<in-connection-list>\n";
      for (const auto& [before, number] : stub.entries) {
        // An input is now and then left unbound. Two inputs may be led to the same start point.
        if (plugin->starts.empty() || random_.Chance(8)) continue;
        text += "<in-connection" + Attr("hyperedge-id", Id("h", random_.Pick(plugin->starts))) +
                Attr("stub-entry-id", Id("si", number)) + " />\n";
      }
      text += "</in-connection-list>\n<out-connection-list>\n";
      for (const auto& [after, number] : stub.exits) {
        // Also skipped when each end point of the plug-in leads on to something else.
        if (plugin->free_ends.empty() || random_.Chance(8)) continue;
        text += "<out-connection" + Attr("hyperedge-id", Id("h", random_.Pick(plugin->free_ends))) +
                Attr("stub-exit-id", Id("so", number)) + " />\n";
      }
      text += "</out-connection-list>\n</plugin-binding>\n";
    }
  }
  for (int pool : plugin_pools_) {
    for (const MapRecord* plugin : plugins) {
      if (random_.Chance(50))
        text += "<plugin-pool" + Attr("pool-id", Id("c", pool)) +
                Attr("model-id", Id("m", plugin->id)) + " />\n";
    }
  }
  // An empty section is not written.
  return text.empty() ? "" : "<plugin-bindings>\n" + text + "</plugin-bindings>\n";
}

std::string DesignMaker::Annotations() {
  std::string text;
  if (!timestamps_.empty() && random_.Chance(70)) {
    text += "<response-time-requirements>\n";
    for (int i = 1 + random_.Below(2); i > 0; --i) {
      // Both points are picked separately, so they may be the same one or lie in different maps.
      text += "<response-time-req" + Attr("timestamp1", Id("h", random_.Pick(timestamps_))) +
              Attr("timestamp2", Id("h", random_.Pick(timestamps_))) +
              Attr("resptime-name", Name()) +
              Attr("response-time", std::to_string(random_.Below(500))) +
              Attr("percentage", std::to_string(random_.Below(101))) + " />\n";
    }
    text += "</response-time-requirements>\n";
  }
  if (!goal_tags_.empty() && random_.Chance(70)) {
    text += "<agent-annotations>\n<goal-list>\n";
    // May be none, which leaves an empty goal list in the file.
    for (int i = random_.Below(3); i > 0; --i) {
      text += "<goal" + Attr("start-point", Id("h", random_.Pick(goal_tags_))) +
              Attr("end-point", Id("h", random_.Pick(goal_tags_))) + Attr("goal-name", Name());
      if (random_.Chance(30)) text += Attr("description", Description());
      text += ">\n";
      if (random_.Chance(30)) text += ConditionList("precondition-list", "condition");
      if (random_.Chance(30)) text += ConditionList("postcondition-list", "condition");
      text += "</goal>\n";
    }
    text += "</goal-list>\n</agent-annotations>\n";
  }
  if (random_.Chance(30)) {
    text += "<ucm-sets>\n";
    for (int i = 1 + random_.Below(2); i > 0; --i) {
      text += "<ucm-set" + Attr("name", Name());
      // maps_ has at least one entry, as Make makes a root map before anything else asks for one.
      if (random_.Chance(60)) text += Attr("primary-map-id", Id("m", random_.Pick(maps_).id));
      if (random_.Chance(30)) text += Attr("description", Description());
      text += ">\n";
      for (const MapRecord& map : maps_) {
        if (random_.Chance(50))
          text +=
              "<ucm-set-elem" + Attr("map-id", Id("m", map.id)) + Attr("comment", Name()) + " />\n";
      }
      text += "</ucm-set>\n";
    }
    text += "</ucm-sets>\n";
  }
  return text;
}

// Must run after the maps, whose start points and timeout variables it uses.
std::string DesignMaker::ScenarioList() {
  std::vector<std::pair<int, int>> starts;  // map, start point
  for (const MapRecord& map : maps_) {
    for (int start : map.starts) starts.emplace_back(map.id, start);
  }
  const int groups = random_.Below(4);
  // Without groups the section is mostly left out, otherwise written empty.
  if (groups == 0 && random_.Chance(70)) return "";
  std::string text = "<scenario-list>\n";
  for (int g = groups; g > 0; --g) {
    text += "<scenario-group" + Attr("name", Name());
    if (random_.Chance(30)) text += Attr("description", Description());
    text += " >\n";
    for (int s = random_.Below(5); s > 0; --s) {
      text += "<scenario-definition" + Attr("name", Name());
      if (random_.Chance(30)) text += Attr("description", Description());
      text += " >\n";
      // One scenario in ten has no start point. The others have one to three, and the same one may
      // come twice; `starts` is not empty because each map has a path.
      for (int n = random_.Chance(10) ? 0 : 1 + random_.Below(3); n > 0; --n) {
        const auto& [map, start] = random_.Pick(starts);
        text += "<scenario-start" + Attr("map-id", Id("m", map)) +
                Attr("start-id", Id("h", start)) + " />\n";
      }
      // About a quarter of the variables stay without a first value in a scenario.
      for (int variable : variables_) {
        if (random_.Chance(75))
          text += "<variable-init" + Attr("variable-id", Id("bv", variable)) +
                  Attr("value", random_.Chance(50) ? "T" : "F") + " />\n";
      }
      for (int variable : variables_) {
        if (random_.Chance(10))
          text += "<postcondition" + Attr("variable-id", Id("bv", variable)) +
                  Attr("value", random_.Chance(50) ? "T" : "F") + " />\n";
      }
      text += "</scenario-definition>\n";
    }
    text += "</scenario-group>\n";
  }
  return text + "</scenario-list>\n";
}

// The lists are made in the order in which they refer to each other. The text is put together
// afterwards because making the maps extends variable_text_, which the file holds ahead of them.
std::string DesignMaker::Make() {
  MakeDirectories();
  MakeVariables();
  MakeComponents();
  MakeResponsibilities();
  // One or two root maps, then none to three plug-ins; the map ids run on, so the first root map
  // is m0.
  for (int i = 1 + random_.Below(2); i > 0; --i) MakeMap(false);
  for (int i = random_.Below(4); i > 0; --i) MakeMap(true);

  std::string text =
      "<?xml version='1.0' standalone='no'?>\n"
      "<!DOCTYPE ucm-design SYSTEM \"ucm23xml.dtd\">\n\n<ucm-design" +
      Attr("design-id", Id("design", static_cast<int>(seed_ % 100000))) +
      Attr("dtd-version", "23") + Attr("design-name", Name()) + Attr("description", Description()) +
      Attr("notation", "Kesh-UCM") + Attr("width", "1320") + Attr("height", "1100") + ">\n";
  // Sections that may be empty are left out whole; the responsibilities need no test, as there is
  // at least one.
  if (!component_text_.empty())
    text += "<component-specification>\n" + component_text_ + "</component-specification>\n";
  if (!variable_text_.empty())
    text += "<path-variable-list>\n" + variable_text_ + "</path-variable-list>\n";
  text += "<responsibility-specification>\n" + responsibility_text_ +
          "</responsibility-specification>\n";
  text += directory_text_;
  text += "<root-maps>\n" + root_text_ + "</root-maps>\n";
  if (!plugin_text_.empty()) text += "<plugin-maps>\n" + plugin_text_ + "</plugin-maps>\n";
  text += PluginBindings();
  text += Annotations();
  text += ScenarioList();
  return text + "</ucm-design>\n";
}

}  // namespace

// Uses a fresh maker for each call, so nothing is carried over from one design to the next.
std::string RandomDesign(std::uint32_t seed) { return DesignMaker(seed).Make(); }

// False when the file cannot be opened, written in full or closed; a file written in part is left
// where it is.
bool WriteRandomDesign(std::uint32_t seed, const std::string& path) {
  const std::string text = RandomDesign(seed);
  // Binary mode keeps the line breaks as they are on systems that would otherwise translate them.
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closes the file even after a short write. The result of the close counts too, because buffered
  // text may reach the disk only then.
  return std::fclose(file) == 0 && written;
}

// Gives 1 when the temporary file fails and otherwise what LoadDesign returns. `why` may be null
// as far as the messages set here go.
int LoadRandomDesign(std::uint32_t seed, std::string* why) {
  const std::string text = RandomDesign(seed);
  FILE* file = std::tmpfile();
  if (file == nullptr) {
    if (why != nullptr) *why = "no temporary file";
    return 1;
  }
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    std::fclose(file);
    if (why != nullptr) *why = "the temporary file could not be written";
    return 1;
  }
  // Sends what is still buffered to the file and goes back to its first byte; without it the
  // reader would begin at the end of the text.
  std::rewind(file);
  return LoadDesign(file, false, why);
}
