#include "scenarios/scenario_run.h"

#include "collections/text_encoding.h"
#include "paths/wait_synch.h"
#include "scenarios/boolean_variable.h"
#include "scenarios/scenario_definition.h"
#include "seam/prompts.h"

namespace {

const char* const kSeparatorLine = "<------------------------------------------>";

}  // namespace

std::string SafeFileBase(const std::string& name) {
  std::string base = name;
  for (char& c : base) {
    if (c == '/') c = '_';
  }
  if (!base.empty() && base[0] == '.') base[0] = '_';
  if (base.empty()) base = "_";
  return CutAtCharacter(base, ScenarioDefinition::kMaxNameLength);
}

void CheckPostconditions(ScenarioDefinition* definition) {
  if (definition == nullptr) return;
  bool reported = false;
  Cltn<VariableValue*>* postconditions = definition->Postconditions();
  for (int i = 1; i <= postconditions->Size(); ++i) {
    VariableValue* pair = postconditions->Get(i);
    BooleanVariable* variable = pair->Variable();
    if (variable == nullptr) continue;
    const bool uninitialised = variable->IsUninitialized();
    if (!uninitialised && variable->Value() == pair->Value()) continue;
    if (!reported) {
      LogScanError(std::string("Postcondition Inconsistencies for Scenario \"") +
                       definition->GetName() + "\"",
                   true);
      reported = true;
    }
    LogScanError(std::string("variable \"") + variable->Name() +
                     "\" postcondition: " + (pair->Value() == 1 ? "T" : "F") + " actual value: " +
                     (uninitialised ? "uninitialized" : (variable->Value() == 1 ? "T" : "F")),
                 false);
  }
  if (reported) LogScanError(kSeparatorLine, false);
}

std::string OpenArrivalMessage(const std::vector<Hyperedge*>& visited) {
  for (Hyperedge* element : visited) {
    auto* synch = dynamic_cast<WaitSynch*>(element);
    if (synch == nullptr || synch->ArrivalRecords()->IsEmpty()) continue;
    const char* name = synch->HyperedgeName();
    return std::string("Both paths did not synchronize at the Wait point \"") +
           (name != nullptr ? name : "") + "\".";
  }
  return "";
}
