// What the MSC engine and the scenario-XML generator share about a scenario run: the names of the
// files they write, the postcondition check at the end, and the check that every timer and wait
// met its other side.
#ifndef TARVIK_SCENARIOS_SCENARIO_RUN_H
#define TARVIK_SCENARIOS_SCENARIO_RUN_H

#include <string>
#include <vector>

class Hyperedge;
class ScenarioDefinition;

// The base of a file written into the working folder, made from a scenario, group or start point
// name: "/" and a leading "." become "_" so that the file cannot land elsewhere or hide, an empty
// name becomes "_", and the result is cut to 64 bytes at a character's boundary.
std::string SafeFileBase(const std::string& name);

// Logs every postcondition of the definition that the variables do not meet now, under the
// heading "Postcondition Inconsistencies for Scenario ...".
void CheckPostconditions(ScenarioDefinition* definition);

// The message for the first timer or wait among `visited` that still holds an arrival whose other
// side never came; empty when there is none.
std::string OpenArrivalMessage(const std::vector<Hyperedge*>& visited);

#endif  // TARVIK_SCENARIOS_SCENARIO_RUN_H
