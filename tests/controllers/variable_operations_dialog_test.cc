// The variable operations dialog on a responsibility: the two lists, the value choice, the
// expression through the condition editor, and what adding, changing and deleting store at once.
#include "controllers/variable_operations_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/responsibility.h"
#include "design/variable_operation.h"
#include "logic/boolean_variable.h"
#include "support/scripted_toolkit.h"

namespace {

class VariableOperationsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = new BooleanVariable("a", false);
    b_ = new BooleanVariable("b", false);
    c_ = new BooleanVariable("c", false);
    responsibility_.SetName("Send");
    dialog_.Open(&responsibility_);
    Script().Reset();
  }
  void TearDown() override {
    // The operations give their counts back before the variables go.
    while (!responsibility_.VariableOperations()->IsEmpty())
      delete responsibility_.VariableOperations()->DetachLast();
    BooleanVariable::DeleteAll();
  }

  // Chooses the variable's line and the value, then presses Add/Edit.
  void Add(int variable_line, int kind) {
    dialog_.ChooseVariable(variable_line);
    dialog_.SetValueKind(kind);
    dialog_.AddOrEdit();
  }

  Responsibility responsibility_;
  VariableOperationsDialog dialog_;
  BooleanVariable* a_ = nullptr;
  BooleanVariable* b_ = nullptr;
  BooleanVariable* c_ = nullptr;
};

TEST_F(VariableOperationsDialogTest, AddingOffersOnlyTheUnassignedVariablesAndNeedsAnExpression) {
  EXPECT_EQ(dialog_.Title(), "Variable operations by responsibility \"Send\"");
  EXPECT_EQ(dialog_.VariableLines(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(dialog_.AddEditLabel(), "Add/Edit Variable Operation");
  EXPECT_FALSE(dialog_.AddEditEnabled() || dialog_.DeleteEnabled() || dialog_.ExpressionActive());
  EXPECT_EQ(dialog_.ValueKind(), kAssignFalse);

  dialog_.ChooseVariable(2);
  EXPECT_EQ(dialog_.AddEditLabel(), "Add New Variable Operation");
  EXPECT_TRUE(dialog_.AddEditEnabled());
  Add(2, kAssignTrue);
  EXPECT_EQ(dialog_.OperationLines(), std::vector<std::string>{"b -> T"});
  EXPECT_EQ(dialog_.VariableLines(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(b_->ReferenceCount(), 1);
  EXPECT_EQ(dialog_.VariableLine(), 0);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  // "a" with an expression: refused while it is empty, stored once the editor gave one.
  Script().Reset();
  Add(1, kAssignExpression);
  EXPECT_EQ(Script().Calls(),
            std::vector<std::string>{
                "ShowAlert(Error: Empty logical expression entered|An empty logical expression "
                "has been entered.|As this results in indeterminate operations it is "
                "disallowed.|Please enter a meaningful expression.)"});
  EXPECT_EQ(dialog_.OperationLines().size(), 1u);
  Script().QueueEditLogicalCondition(false);
  dialog_.EditExpression();
  EXPECT_EQ(dialog_.Expression(), "");
  Script().QueueEditLogicalCondition(true, "b & c");
  dialog_.EditExpression();
  EXPECT_EQ(dialog_.Expression(), "b & c");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);  // the accepted edit only
  dialog_.AddOrEdit();
  EXPECT_EQ(dialog_.OperationLines(), (std::vector<std::string>{"b -> T", "a -> EVAL(b & c)"}));
  EXPECT_EQ(dialog_.VariableLines(), std::vector<std::string>{"c"});
  EXPECT_EQ(a_->ReferenceCount(), 1);
  EXPECT_EQ(b_->ReferenceCount(), 2);
  EXPECT_EQ(c_->ReferenceCount(), 1);
}

TEST_F(VariableOperationsDialogTest, ChangingAndDeletingWorkOnTheChosenOperation) {
  Add(1, kAssignTrue);
  Script().QueueEditLogicalCondition(true, "a + c");
  dialog_.ChooseVariable(1);  // "b" now
  dialog_.SetValueKind(kAssignExpression);
  dialog_.EditExpression();
  dialog_.AddOrEdit();
  ASSERT_EQ(dialog_.OperationLines(), (std::vector<std::string>{"a -> T", "b -> EVAL(a + c)"}));

  dialog_.ChooseOperation(2);
  EXPECT_EQ(dialog_.AddEditLabel(), "Edit Selected Variable Operation");
  EXPECT_EQ(dialog_.ValueKind(), kAssignExpression);
  EXPECT_EQ(dialog_.Expression(), "a + c");
  EXPECT_TRUE(dialog_.DeleteEnabled());
  // Choosing a variable afterwards keeps the value the operation set.
  dialog_.ChooseVariable(1);
  EXPECT_EQ(dialog_.ValueKind(), kAssignExpression);
  EXPECT_FALSE(dialog_.DeleteEnabled());

  // Set to true, the operation keeps its stored expression but lists as "T".
  dialog_.ChooseOperation(2);
  dialog_.SetValueKind(kAssignTrue);
  dialog_.AddOrEdit();
  EXPECT_EQ(dialog_.OperationLines(), (std::vector<std::string>{"a -> T", "b -> T"}));
  VariableOperation* changed = responsibility_.VariableOperations()->GetAtDirect(1);
  EXPECT_EQ(changed->ExpressionText(), "a + c");
  dialog_.ChooseOperation(2);
  EXPECT_EQ(dialog_.Expression(), "");

  // Deleting gives back exactly the count the operation held on its variable.
  const int before = a_->ReferenceCount();
  dialog_.ChooseOperation(1);
  dialog_.DeleteSelected();
  EXPECT_EQ(a_->ReferenceCount(), before - 1);
  EXPECT_EQ(dialog_.OperationLines(), std::vector<std::string>{"b -> T"});
  EXPECT_EQ(dialog_.VariableLines(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(dialog_.OperationLine(), 0);
}

}  // namespace
