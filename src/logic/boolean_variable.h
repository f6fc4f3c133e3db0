// Global boolean variables of the design and the conversion of stored conditions, in which every
// variable is written "bv%d" with its id, to and from the form with variable names.
#ifndef TARVIK_LOGIC_BOOLEAN_VARIABLE_H
#define TARVIK_LOGIC_BOOLEAN_VARIABLE_H

#include <cstdio>
#include <functional>
#include <string>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

class VariableValue;

class BooleanVariable {
 public:
  static constexpr int kMaxNameLength = 30;

  // Inserted into gBooleanVariables sorted by name; value true, not initialised, no references,
  // the next free id.
  BooleanVariable(const char* name, bool timer_variable);
  ~BooleanVariable();  // leaves gBooleanVariables

  BooleanVariable(const BooleanVariable&) = delete;
  BooleanVariable& operator=(const BooleanVariable&) = delete;

  // A variable read from a design file: value false, the reference count as stored, appended at
  // the end of gBooleanVariables (the file keeps the list's order). The next free id stays above
  // every id read. Null for a negative id, which no stored reference could name apart from "none";
  // a negative reference count is read as 0.
  static BooleanVariable* CreateFromFile(int id, const char* name, int reference_count);

  int Id() const { return id_; }
  const char* Name() const { return name_; }
  int Value() const { return value_; }  // 0 false, 1 true
  void SetValue(int value);             // also marks the variable initialised
  bool IsUninitialized() const { return !initialized_; }
  int ReferenceCount() const { return reference_count_; }
  void IncrementReferenceCount() { ++reference_count_; }
  void DecrementReferenceCount();  // never below 0
  void Rename(const char* name);   // at most 30 characters; re-sorted
  void SetTimerVariable() { timer_variable_ = true; }
  void ClearTimerVariable() { timer_variable_ = false; }
  bool IsTimerVariable() const { return timer_variable_; }

  // The mark of the dialogs that list the variables not yet in some list.
  bool IsListed() const { return listed_; }
  void SetListed() { listed_ = true; }
  static void ClearListedMarks();
  // The n-th (1-based) variable without the listed mark; null (and a warning) when there is none.
  static BooleanVariable* SelectedVariable(int n);

  // Lookups over gBooleanVariables.
  static int ReferenceNumber(const char* name);  // the id, or -1
  static bool IsDefined(const char* name);
  static BooleanVariable* GetVariable(int id);
  static int ValueOf(int id);                        // 1 when no variable has the id
  static int ReferenceValue(const char* reference);  // `ValueOf` of "bv<digits>"

  // Every variable uninitialised and true, then each pair of `values` applied in order.
  static void InitializeVariables(Cltn<VariableValue*>* values);

  // The stored form of `text`; releases the references of `old_stored` and frees it, acquires
  // those of the result; null for an empty or null text. Free the result with FreeText.
  static char* ConvertToReferences(const char* text, char* old_stored);
  // A copy of `stored` with every "bv%d" replaced by the variable's name; null for null. A
  // reference to a missing variable is shown as "bv%d?", which the condition editor reports as
  // undefined. Free the result with FreeText.
  static char* ConvertToNames(const char* stored);
  // The same two conversions as plain strings, without touching any reference count.
  static std::string StoredForm(const char* text);
  static std::string NameForm(const char* stored);
  // Frees a text returned by the two conversions.
  static void FreeText(char* text);

  // Moves each distinct variable named in `stored` by one reference: down when `release`, else up.
  static void UpdateReferenceCounts(const char* stored, bool release);
  // Whether some reference in `stored` names a variable that has no value in this run.
  static bool ReferencesUninitialized(const char* stored);

  // The "path-variable-list" element of the design file; nothing when there are no variables.
  static void SaveXML(FILE* file);
  // The report section "Global Boolean Control Variables"; nothing when there are no variables.
  // `print_heading` writes a section heading of the report (the report writer's own helper, which
  // knows its heading size and centring).
  static void GeneratePostScript(FILE* file,
                                 const std::function<void(FILE*, const char*)>& print_heading);

  // Removes and frees every variable, after DeleteUsers; ids start again from 0.
  static void DeleteAll();
  // Deletes what names variables from a room above: the scenario definitions, whose pairs name
  // variables and which name start points too (the design deletes them before its maps).
  static void DeleteUsers();
  // Set once, by the room that keeps those users, when the program starts.
  static void SetDeleteUsers(void (*delete_users)());

 private:
  BooleanVariable() = default;
  void CopyName(const char* name);
  void InsertByName();

  char name_[Utf8Room(kMaxNameLength)] = {};
  int value_ = 1;
  bool initialized_ = false;
  bool listed_ = false;
  bool timer_variable_ = false;
  int id_ = 0;
  int reference_count_ = 0;
};

// Every boolean variable of the design, sorted by name (file order after a load). The list owns
// them: clearing the design deletes them, and so does the end of the program.
class BooleanVariableList : public Cltn<BooleanVariable*> {
 public:
  BooleanVariableList() = default;
  ~BooleanVariableList();
  BooleanVariableList(const BooleanVariableList&) = delete;
  BooleanVariableList& operator=(const BooleanVariableList&) = delete;
};
extern BooleanVariableList gBooleanVariables;

// True only when the stored condition exists, names no uninitialised or missing variable, parses
// and holds. Defined with the expression language (logical_expression.cc).
bool EvaluateGuard(const char* stored_condition);

// One variable initialisation or postcondition of a scenario. A pair made in the editor or copied
// holds a reference on its variable (Acquire); a pair read from a design file is counted by the
// reader's recount instead. Every pair gives its reference back when it is deleted.
class VariableValue {
 public:
  VariableValue(BooleanVariable* variable, int value) : variable_(variable), value_(value) {}
  ~VariableValue();
  VariableValue(const VariableValue&) = delete;
  VariableValue& operator=(const VariableValue&) = delete;

  // A new pair that holds a reference on its variable.
  static VariableValue* Acquire(BooleanVariable* variable, int value);

  BooleanVariable* Variable() const { return variable_; }
  int Value() const { return value_; }  // 1 true, 0 false
  void SetValue(int value) { value_ = value != 0 ? 1 : 0; }

 private:
  BooleanVariable* variable_ = nullptr;
  int value_ = 0;
};

#endif  // TARVIK_LOGIC_BOOLEAN_VARIABLE_H
