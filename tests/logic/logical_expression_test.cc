#include "logic/logical_expression.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "logic/boolean_variable.h"

namespace {

struct Case {
  const char* text;
  int result;
};

class LogicalExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // bv1 = a = T, bv2 = b = F, both initialised as a scenario run would.
    BooleanVariable::CreateFromFile(1, "a", 0)->SetValue(1);
    BooleanVariable::CreateFromFile(2, "b", 0)->SetValue(0);
  }
  void TearDown() override { BooleanVariable::DeleteAll(); }

  static void Check(const Case* cases, std::size_t count, bool stored) {
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(EvaluateLogicalExpression(cases[i].text, stored), cases[i].result)
          << (stored ? "stored: " : "user: ") << cases[i].text;
    }
  }
};

TEST_F(LogicalExpressionTest, EitherForm) {
  const Case cases[] = {
      {"T", 1},
      {"F", 0},
      {"!F", 1},
      {"(T)", 1},
      {" \t\nT\n", 1},
      {"", 2},
      {"   ", 2},
      {"#", 2},
      {"1", 2},
      {"_", 3},  // a name, as a timer's variable may begin
      {"\xe9", 2},
      {"T +", 2},
      {"+ T", 2},
      {"T)", 2},
      {"()", 2},
      {"((T)", 2},
      {"T T", 2},
      {"\rT", 2},
      {"T != F", 1},
      {"T!=T", 0},
      {"T !== F", 2},
      {"T ~ T", 0},
      {"F = F", 1},
      // "+" and "&" share the lowest level and group to the left.
      {"F & F + T", 1},
      {"T + F & F", 0},
      // "=" binds tighter than "+", "!" tighter than everything.
      {"T + T = F", 1},
      {"!F & F", 0},
      {"!(F & F)", 1},
      {"!!T", 1},
      // Longest match: these are names, and undefined.
      {"TF", 3},
      {"T1", 3},
      {"Fa", 3},
      {"bv12a", 3},
  };
  Check(cases, std::size(cases), false);
  Check(cases, std::size(cases), true);
  EXPECT_EQ(EvaluateLogicalExpression(nullptr, true), 2);
}

TEST_F(LogicalExpressionTest, UserFormValidatesNames) {
  const Case cases[] = {
      {"a & !b", 0},  // names read as false: validated, not evaluated
      {"a + !b", 1}, {"(a + b", 2}, {"a b", 2}, {"a + x", 3},
      {"a x", 3},    {"T x", 3},    {"x )", 3}, {"bv1", 3},
  };
  Check(cases, std::size(cases), false);

  EXPECT_EQ(EvaluateLogicalExpression("a & zz + yy", false), 3);
  EXPECT_EQ(UndefinedVariableName(), "zz");  // the first one; the scan stops there
  const std::string long_name(150, 'q');
  EXPECT_EQ(EvaluateLogicalExpression(long_name.c_str(), false), 3);
  EXPECT_EQ(UndefinedVariableName(), std::string(99, 'q'));
}

TEST_F(LogicalExpressionTest, StoredFormReadsValues) {
  const Case cases[] = {
      {"bv1 & bv2", 0},
      {"bv1 + bv2", 1},
      {"!bv2", 1},
      {"bv1 ~ bv2", 1},
      {"bv1 = bv2 + T", 1},
      {"bv1 + bv2 & F", 0},
      {"bv1 != bv2", 1},
      {"bv9", 1},  // no variable has the id: reads as true
      {"a", 0},    // a name in the stored form still reads as false
      {"bv-1", 3},
      {"bv", 3},
      {"bv99999999999999999999", 1},
  };
  Check(cases, std::size(cases), true);
  // Each evaluation picks its form anew.
  EXPECT_EQ(EvaluateLogicalExpression("bv1", true), 1);
  EXPECT_EQ(EvaluateLogicalExpression("bv1", false), 3);
  EXPECT_EQ(UndefinedVariableName(), "bv1");
}

TEST_F(LogicalExpressionTest, DeepNestingIsRefusedWithoutRecursion) {
  auto nested = [](int depth, const char* inner) {
    return std::string(depth, '(') + inner + std::string(depth, ')');
  };
  EXPECT_EQ(EvaluateLogicalExpression(nested(1000, "T").c_str(), true), 1);
  EXPECT_EQ(EvaluateLogicalExpression((std::string(9999, '!') + "F").c_str(), true), 1);
  EXPECT_EQ(EvaluateLogicalExpression(nested(kMaxExpressionDepth + 1, "T").c_str(), true), 2);
  EXPECT_EQ(EvaluateLogicalExpression(nested(200000, "T").c_str(), false), 2);
  EXPECT_EQ(EvaluateLogicalExpression((std::string(200000, '!') + "T").c_str(), true), 2);
  // A long flat expression needs no depth.
  std::string flat = "T";
  for (int i = 0; i < 50000; ++i) flat += " & T";
  EXPECT_EQ(EvaluateLogicalExpression(flat.c_str(), true), 1);
}

TEST_F(LogicalExpressionTest, Guards) {
  BooleanVariable::CreateFromFile(3, "c", 0);  // never initialised
  EXPECT_FALSE(EvaluateGuard(nullptr));
  EXPECT_TRUE(EvaluateGuard("T"));
  EXPECT_FALSE(EvaluateGuard("F"));
  EXPECT_TRUE(EvaluateGuard("bv1 & !bv2"));
  EXPECT_FALSE(EvaluateGuard("bv1 & bv2"));
  EXPECT_FALSE(EvaluateGuard("bv3 + T"));  // uninitialised, although it would hold
  // Conditions that fail to parse or name what does not exist are never satisfied.
  EXPECT_FALSE(EvaluateGuard("T +"));
  EXPECT_FALSE(EvaluateGuard(""));
  EXPECT_FALSE(EvaluateGuard("bv9 + T"));
  EXPECT_FALSE(EvaluateGuard("bv-1"));
  EXPECT_FALSE(EvaluateGuard("nobody + T"));
}

}  // namespace
