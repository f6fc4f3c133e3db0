/*
 * Exercises the annotations a responsibility carries: operations on boolean variables, service
 * requests and data store accesses. The variable tests follow reference counts through two ways of
 * making an operation. The constructor, called with true, takes the counts itself, while
 * AddVariableOperation relies on counts already taken; deleting the operation gives them back in
 * both cases. The fixture's variables belong to a global list, and a test lets its operations go
 * before TearDown deletes that list.
 */
#include <gtest/gtest.h>

#include <string>

#include "design/data_store_access.h"
#include "design/responsibility.h"
#include "design/service_request.h"
#include "design/variable_operation.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "support/captured_file.h"

namespace {

class AnnotationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = new BooleanVariable("a", false);
    b_ = new BooleanVariable("b", false);
    target_ = new BooleanVariable("target", false);
  }
  void TearDown() override { BooleanVariable::DeleteAll(); }

  BooleanVariable* a_ = nullptr;
  BooleanVariable* b_ = nullptr;
  BooleanVariable* target_ = nullptr;
};

TEST_F(AnnotationsTest, DialogOperationHoldsCountsOnItsVariablesAndGivesThemAllBack) {
  // Built this way, the operation takes one count on the target and one on each variable the
  // expression names, negated or not.
  auto* operation = new VariableOperation(target_, kAssignExpression, "a & !b", true);
  EXPECT_EQ(target_->ReferenceCount(), 1);
  EXPECT_EQ(a_->ReferenceCount(), 1);
  EXPECT_EQ(b_->ReferenceCount(), 1);
  EXPECT_EQ(operation->ExpressionText(), "a & !b");
  // The stored form names variables by id instead of by name: if a has id 0, the text begins with
  // "bv0". A find result of 0 means the match is at the very start.
  EXPECT_EQ(std::string(operation->StoredExpression()).find("bv" + std::to_string(a_->Id())), 0u);

  // A new expression swaps the counts: a is no longer named and drops to 0, while b, named in
  // both, stays at 1 and does not climb to 2.
  operation->SetExpression("b");
  EXPECT_EQ(a_->ReferenceCount(), 0);
  EXPECT_EQ(b_->ReferenceCount(), 1);

  delete operation;
  EXPECT_EQ(target_->ReferenceCount(), 0);
  EXPECT_EQ(a_->ReferenceCount(), 0);
  EXPECT_EQ(b_->ReferenceCount(), 0);
}

TEST_F(AnnotationsTest, ReaderOperationKeepsTheFileCountsAndGivesThemBackWhenDeleted) {
  // As loaded: the file restored one count for the target and one for the variable named in the
  // expression.
  target_->IncrementReferenceCount();
  a_->IncrementReferenceCount();
  Responsibility responsibility;
  const std::string stored = "bv" + std::to_string(a_->Id());
  // The expression is passed in its stored form, and no counts are added: both stay at the 1 set
  // by hand above.
  responsibility.AddVariableOperation(target_->Id(), kAssignExpression, stored.c_str());
  EXPECT_EQ(target_->ReferenceCount(), 1);
  EXPECT_EQ(a_->ReferenceCount(), 1);
  ASSERT_EQ(responsibility.VariableOperations()->Size(), 1);
  EXPECT_STREQ(responsibility.VariableOperations()->GetAtDirect(0)->StoredExpression(),
               stored.c_str());

  // An operation on a variable the file does not define is left out.
  testing::internal::CaptureStderr();
  responsibility.AddVariableOperation(99, kAssignTrue, nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(responsibility.VariableOperations()->Size(), 1);

  // DetachLast takes the operation out of the list first, so the responsibility's own destructor
  // does not meet it again.
  delete responsibility.VariableOperations()->DetachLast();
  EXPECT_EQ(target_->ReferenceCount(), 0);
  EXPECT_EQ(a_->ReferenceCount(), 0);
}

TEST_F(AnnotationsTest, ExecutionInListOrderAndUninitialisedVariablesReadFalse) {
  Responsibility responsibility;
  const std::string a_ref = "bv" + std::to_string(a_->Id());
  const std::string target_ref = "bv" + std::to_string(target_->Id());
  responsibility.AddVariableOperation(a_->Id(), kAssignTrue, nullptr);
  // Must come second: it reads a, which has no value until the operation before it has run. In the
  // other order target would become 0.
  responsibility.AddVariableOperation(target_->Id(), kAssignExpression, a_ref.c_str());
  responsibility.ExecuteVariableOperations();
  EXPECT_EQ(a_->Value(), 1);
  EXPECT_EQ(target_->Value(), 1);
  EXPECT_FALSE(target_->IsUninitialized());

  // b has no value in this run: the expression is false.
  VariableOperation uses_b(target_, kAssignExpression, "b", true);
  uses_b.Execute();
  // target held 1 from the run above, so a 0 here proves that the operation really assigned false.
  EXPECT_EQ(target_->Value(), 0);

  VariableOperation sets_false(b_, kAssignFalse, nullptr, true);
  sets_false.Execute();
  EXPECT_EQ(b_->Value(), 0);
  EXPECT_FALSE(b_->IsUninitialized());

  // No expression leaves the variable as it was.
  VariableOperation empty(a_, kAssignExpression, nullptr, true);
  empty.Execute();
  EXPECT_EQ(a_->Value(), 1);
}

TEST_F(AnnotationsTest, DeletingTheResponsibilityGivesBackEachOperationsCount) {
  auto* responsibility = new Responsibility();
  responsibility->VariableOperations()->Add(new VariableOperation(a_, kAssignTrue, nullptr, true));
  responsibility->VariableOperations()->Add(
      new VariableOperation(b_, kAssignExpression, "a", true));
  // a is counted twice, as the target of the first operation and as a name in the second one's
  // expression; b is only a target.
  EXPECT_EQ(a_->ReferenceCount(), 2);
  EXPECT_EQ(b_->ReferenceCount(), 1);
  delete responsibility;
  EXPECT_EQ(a_->ReferenceCount(), 0);
  EXPECT_EQ(b_->ReferenceCount(), 0);
}

TEST_F(AnnotationsTest, VariableOperationListAndReportLines) {
  Cltn<VariableOperation*> operations;
  CapturedFile none;
  // An empty list writes nothing at all, neither an enclosing element nor a report heading.
  SaveVariableOperations(&operations, none.get());
  PrintVariableOperations(&operations, none.get());
  EXPECT_EQ(none.Text(), "");

  operations.Add(new VariableOperation(a_, kAssignTrue, nullptr, true));
  operations.Add(new VariableOperation(b_, kAssignFalse, nullptr, true));
  operations.Add(new VariableOperation(target_, kAssignExpression, "a & (b + a)", true));
  const std::string a = std::to_string(a_->Id());
  const std::string b = std::to_string(b_->Id());
  CapturedFile file;
  SaveVariableOperations(&operations, file.get());
  EXPECT_EQ(file.Text(),
            "<variable-operation-list>\n"
            "   <variable-operation variable-id=\"bv" +
                a +
                "\" value=\"T\" />\n"
                "   <variable-operation variable-id=\"bv" +
                b +
                "\" value=\"F\" />\n"
                "   <variable-operation variable-id=\"bv" +
                std::to_string(target_->Id()) + "\" value=\"bv" + a + " &amp; (bv" + b + " + bv" +
                a +
                ")\" />\n"
                "</variable-operation-list>\n");
  // This global supplies the 12 in the font lines below. The report shows names where the file has
  // ids, and puts a backslash before parentheses because they delimit PostScript strings.
  gReportTextSize = 12;
  CapturedFile report;
  PrintVariableOperations(&operations, report.get());
  EXPECT_EQ(report.Text(),
            "12 rom\n1 IN ID (Variable Operations ) P OD\n2 IN ID \n"
            "12 bol (a -> T ) P\n"
            "12 bol (b -> F ) P\n"
            "12 bol (target -> EVAL(a & \\(b + a\\)) ) P\n"
            "OD\n");
  while (!operations.IsEmpty()) delete operations.DetachLast();
}

TEST(ServiceRequestTest, RequestNumberKeepsTwentyNineCharactersAndAnEmptyListWritesNothing) {
  // 33 characters go in and the first 29 are kept.
  ServiceRequest request(-1, "123456789012345678901234567890123");
  EXPECT_STREQ(request.RequestNumber(), "12345678901234567890123456789");
  // Null clears the number, and it then reads as an empty string, not as null.
  request.SetRequestNumber(nullptr);
  EXPECT_STREQ(request.RequestNumber(), "");
  Cltn<ServiceRequest*> requests;
  CapturedFile file;
  SaveServiceRequests(&requests, file.get());
  EXPECT_EQ(file.Text(), "");
}

TEST(DataStoreAccessTest, ResponsibilityTellsWhichStoresItAccesses) {
  Responsibility responsibility;
  // Store 3 and mode 8 differ on purpose: swapped arguments would fail the checks below.
  responsibility.AddDataStoreAccess(3, 8);
  EXPECT_TRUE(responsibility.AccessesDataStore(3));
  EXPECT_FALSE(responsibility.AccessesDataStore(8));
  EXPECT_EQ(responsibility.DataStoreAccesses()->GetAtDirect(0)->AccessModeId(), 8);
}

}  // namespace
