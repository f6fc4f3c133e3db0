#include "logic/logical_expression.h"

#include <climits>
#include <cstring>
#include <vector>

#include "collections/text_encoding.h"
#include "logic/boolean_variable.h"

namespace {

constexpr std::size_t kMaxUndefinedNameLength = 99;

// The editor asks for it after a result of 3; kept until the next evaluation meets another.
std::string gUndefinedName;

enum TokenKind { kEnd, kValue, kNotEqual, kChar };

struct Token {
  TokenKind kind = kEnd;
  int value = 0;    // kValue
  char symbol = 0;  // kChar
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  Scanner(const char* text, bool stored_form, bool strict_references)
      : p_(text), stored_form_(stored_form), strict_references_(strict_references) {}

  bool MetUndefined() const { return undefined_; }

  Token Next() {
    Token token;
    if (undefined_) return token;  // the scan ended at an undefined name
    while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n') ++p_;
    if (*p_ == '\0') return token;
    // A name may also begin with "_" (a timer's variable made from a name that began otherwise).
    if (StartsVariableName(*p_) || *p_ == '_') return Word();
    if (p_[0] == '!' && p_[1] == '=') {
      p_ += 2;
      token.kind = kNotEqual;
      return token;
    }
    token.kind = kChar;
    token.symbol = *p_++;
    return token;
  }

 private:
  // "T", "F", a stored reference or a name: the longest of them wins, and a stored reference beats
  // a name of the same length.
  Token Word() {
    const char* start = p_;
    const char* end = p_ + 1;
    while (HoldsInVariableName(*end)) ++end;
    p_ = end;
    const std::size_t length = static_cast<std::size_t>(end - start);
    Token token;
    token.kind = kValue;
    if (length == 1 && (*start == 'T' || *start == 'F')) {
      token.value = *start == 'T' ? 1 : 0;
      return token;
    }
    const std::string word(start, length);
    if (stored_form_ && IsReference(word)) return Reference(word);
    if (BooleanVariable::IsDefined(word.c_str())) return token;  // names read as false
    return Undefined(word);
  }

  static bool IsReference(const std::string& word) {
    if (word.size() < 3 || word[0] != 'b' || word[1] != 'v') return false;
    for (std::size_t i = 2; i < word.size(); ++i) {
      if (!IsDigit(word[i])) return false;
    }
    return true;
  }

  Token Reference(const std::string& word) {
    Token token;
    token.kind = kValue;
    long long id = 0;
    for (std::size_t i = 2; i < word.size() && id <= INT_MAX; ++i) id = id * 10 + (word[i] - '0');
    const BooleanVariable* variable =
        id <= INT_MAX ? BooleanVariable::GetVariable(static_cast<int>(id)) : nullptr;
    if (variable != nullptr) {
      token.value = variable->Value();
      return token;
    }
    if (strict_references_) return Undefined(word);
    token.value = 1;  // a reference to no variable reads as true, as ValueOf gives
    return token;
  }

  Token Undefined(const std::string& word) {
    gUndefinedName = CutToCharacters(word, kMaxUndefinedNameLength);
    undefined_ = true;
    return Token();
  }

  const char* p_;
  bool stored_form_;
  bool strict_references_;
  bool undefined_ = false;
};

int Precedence(const Token& op) {
  if (op.kind == kNotEqual) return 2;
  if (op.kind != kChar) return 0;
  switch (op.symbol) {
    case '+':
    case '&':
      return 1;
    case '=':
    case '~':
      return 2;
    default:
      return 0;
  }
}

int Apply(const Token& op, int left, int right) {
  if (op.kind == kNotEqual) return left != right ? 1 : 0;
  switch (op.symbol) {
    case '+':
      return (left != 0 || right != 0) ? 1 : 0;
    case '&':
      return (left != 0 && right != 0) ? 1 : 0;
    case '=':
      return left == right ? 1 : 0;
    default:  // '~'
      return left != right ? 1 : 0;
  }
}

bool IsChar(const Token& token, char symbol) {
  return token.kind == kChar && token.symbol == symbol;
}

// An operator-precedence parser with explicit stacks, so that nesting costs heap, not the call
// stack, and is bounded by kMaxExpressionDepth. Returns the value, or -1 for a syntax error.
int Parse(Scanner& scanner) {
  std::vector<Token> operators;  // "(", "!" and pending binary operators
  std::vector<int> values;

  // Reduces the binary operator on top of the stack.
  auto reduce = [&]() {
    const int right = values.back();
    values.pop_back();
    values.back() = Apply(operators.back(), values.back(), right);
    operators.pop_back();
  };
  // An operand is complete: every "!" waiting for it applies.
  auto operand_done = [&]() {
    while (!operators.empty() && IsChar(operators.back(), '!')) {
      values.back() = 1 - values.back();
      operators.pop_back();
    }
  };

  bool expect_operand = true;
  for (;;) {
    const Token token = scanner.Next();
    if (expect_operand) {
      if (token.kind == kValue) {
        values.push_back(token.value);
        operand_done();
        expect_operand = false;
        continue;
      }
      if (IsChar(token, '!') || IsChar(token, '(')) {
        if (static_cast<int>(operators.size()) >= kMaxExpressionDepth) return -1;
        operators.push_back(token);
        continue;
      }
      return -1;
    }
    if (token.kind == kEnd) {
      while (!operators.empty()) {
        if (IsChar(operators.back(), '(')) return -1;
        reduce();
      }
      return values.back();
    }
    if (IsChar(token, ')')) {
      while (!operators.empty() && !IsChar(operators.back(), '(')) reduce();
      if (operators.empty()) return -1;
      operators.pop_back();
      operand_done();
      continue;
    }
    const int precedence = Precedence(token);
    if (precedence == 0) return -1;
    while (!operators.empty() && Precedence(operators.back()) >= precedence &&
           !IsChar(operators.back(), '!')) {
      reduce();
    }
    if (static_cast<int>(operators.size()) >= kMaxExpressionDepth) return -1;
    operators.push_back(token);
    expect_operand = true;
  }
}

int Evaluate(const char* text, bool stored_form, bool strict_references) {
  Scanner scanner(text == nullptr ? "" : text, stored_form, strict_references);
  const int value = Parse(scanner);
  if (scanner.MetUndefined()) return kExpressionUndefinedVariable;
  if (value < 0) return kExpressionSyntaxError;
  return value;
}

}  // namespace

bool StartsVariableName(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HoldsInVariableName(char c) { return c != '\0' && std::strchr(" \t\n!&()+~=", c) == nullptr; }

bool IsReadableVariableName(std::string_view name) {
  if (name.empty() || !StartsVariableName(name[0])) return false;
  for (char c : name)
    if (!HoldsInVariableName(c)) return false;
  return true;
}

int EvaluateLogicalExpression(const char* text, bool stored_form) {
  return Evaluate(text, stored_form, false);
}

std::string UndefinedVariableName() { return gUndefinedName; }

std::string GuardFault(const char* stored_condition) {
  if (stored_condition == nullptr) return "";
  const int result = Evaluate(stored_condition, true, true);
  if (result == kExpressionSyntaxError) return "it cannot be parsed";
  if (result == kExpressionUndefinedVariable)
    return "it names the unknown variable \"" + gUndefinedName + "\"";
  return "";
}

bool EvaluateGuard(const char* stored_condition) {
  if (stored_condition == nullptr) return false;
  if (BooleanVariable::ReferencesUninitialized(stored_condition)) return false;
  // A condition that does not parse or names a variable that is gone is never satisfied.
  return Evaluate(stored_condition, true, true) == kExpressionTrue;
}
