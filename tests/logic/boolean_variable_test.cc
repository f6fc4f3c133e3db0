/*
 * Checks the boolean variables that logical expressions refer to: how they are numbered, listed,
 * looked up, written into texts as references such as "bv4", counted, initialized, and printed as
 * XML and report text. They live in one global list, gBooleanVariables, filled by the constructor
 * and CreateFromFile, so each test builds its own variables and the fixture clears them
 * afterwards. ConvertToReferences turns names into references and moves the reference counts
 * along, and ConvertToNames turns them back. The caller owns the text it gets, and ends with
 * FreeText or passes a stored text into the next conversion.
 */
#include "logic/boolean_variable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/report_text.h"
#include "output/xml_output.h"
#include "scenarios/scenario_definition.h"
#include "support/captured_file.h"

namespace {

class BooleanVariableTest : public ::testing::Test {
 protected:
  // Tests create variables with a bare new and leave them to this call. It also restarts the ids
  // at 0, which the tests that expect id 0 for their first variable depend on.
  void TearDown() override { BooleanVariable::DeleteAll(); }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < gBooleanVariables.Size(); ++i) {
      names.push_back(gBooleanVariables.GetAtDirect(i)->Name());
    }
    return names;
  }

  // The stored form of `text`, freed after reading; no previous text.
  static std::string Store(const char* text) {
    char* stored = BooleanVariable::ConvertToReferences(text, nullptr);
    // Null gets a visible word because a std::string must not be built from a null pointer. The
    // copy has to be taken before the text is freed.
    std::string result = stored == nullptr ? "<null>" : stored;
    BooleanVariable::FreeText(stored);
    return result;
  }
};

TEST_F(BooleanVariableTest, IdsAndNameOrder) {
  auto* m = new BooleanVariable("m", false);
  auto* b1 = new BooleanVariable("b", false);
  auto* z = new BooleanVariable("z", true);
  auto* b2 = new BooleanVariable("b", false);
  EXPECT_EQ(m->Id(), 0);
  EXPECT_EQ(b1->Id(), 1);
  EXPECT_EQ(z->Id(), 2);
  EXPECT_EQ(b2->Id(), 3);
  // Ids follow creation while the list is sorted by name, so m, with id 0, stands third.
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "b", "m", "z"}));
  EXPECT_EQ(gBooleanVariables.GetAtDirect(1), b2);  // an equal name goes after
  // A variable that was never set reads as 1 (true) although it still counts as uninitialized.
  EXPECT_EQ(m->Value(), 1);
  EXPECT_TRUE(m->IsUninitialized());
  EXPECT_TRUE(z->IsTimerVariable());

  z->Rename("a");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "b", "m"}));
  // The 40 characters are cut to 30, and m moves to the front because digits sort before letters.
  m->Rename("0123456789012345678901234567890123456789");
  EXPECT_STREQ(m->Name(), "012345678901234567890123456789");
  EXPECT_EQ(gBooleanVariables.FirstItem(), m);

  // Deleting a variable takes it off the global list as well, so its id no longer finds anything.
  delete b1;
  EXPECT_EQ(gBooleanVariables.Size(), 3);
  EXPECT_EQ(BooleanVariable::GetVariable(1), nullptr);
}

TEST_F(BooleanVariableTest, LoadedIdsKeepTheNextIdAbove) {
  new BooleanVariable("zz", false);  // id 0
  BooleanVariable* three = BooleanVariable::CreateFromFile(3, "c", 2);
  BooleanVariable::CreateFromFile(7, "a", 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"zz", "c", "a"}));  // file order
  EXPECT_EQ(three->Value(), 0);
  EXPECT_EQ(three->ReferenceCount(), 2);
  EXPECT_FALSE(three->IsTimerVariable());
  // The highest id read so far is 7, so the next new variable gets 8 and not 1, although 1 is
  // free.
  EXPECT_EQ((new BooleanVariable("n", false))->Id(), 8);

  // An import brings ids below those already handed out: none is handed out twice.
  BooleanVariable::CreateFromFile(4, "imported", 0);
  EXPECT_EQ((new BooleanVariable("p", false))->Id(), 9);
  // A negative id is refused with null, so callers cannot use the result unchecked.
  EXPECT_EQ(BooleanVariable::CreateFromFile(-1, "bad", 0), nullptr);

  BooleanVariable::DeleteAll();
  EXPECT_TRUE(gBooleanVariables.IsEmpty());
  EXPECT_EQ((new BooleanVariable("q", false))->Id(), 0);
}

TEST_F(BooleanVariableTest, Lookups) {
  BooleanVariable::CreateFromFile(4, "Tom", 0)->SetValue(0);
  EXPECT_EQ(BooleanVariable::ReferenceNumber("Tom"), 4);
  EXPECT_EQ(BooleanVariable::ReferenceNumber("tom"), -1);
  EXPECT_TRUE(BooleanVariable::IsDefined("Tom"));
  EXPECT_EQ(BooleanVariable::ValueOf(4), 0);
  // No variable has id 5, and an unknown id reads as true.
  EXPECT_EQ(BooleanVariable::ValueOf(5), 1);
  EXPECT_EQ(BooleanVariable::ReferenceValue("bv4"), 0);
  // The number is too large even for 64 bits, and must read like an unknown id.
  EXPECT_EQ(BooleanVariable::ReferenceValue("bv99999999999999999999"), 1);
}

// The lookup by id goes through an index kept beside the list; it must answer as the list does.
TEST_F(BooleanVariableTest, LookupByIdFollowsMadeReadRenamedAndDeletedVariables) {
  auto* made = new BooleanVariable("made", false);  // id 0
  BooleanVariable* read = BooleanVariable::CreateFromFile(5, "read", 0);
  made->Rename("renamed");
  EXPECT_EQ(BooleanVariable::GetVariable(0), made);
  EXPECT_EQ(BooleanVariable::GetVariable(5), read);
  EXPECT_EQ(BooleanVariable::GetVariable(1), nullptr);

  // Two of one id: the first listed answers, then the one left.
  BooleanVariable* twin = BooleanVariable::CreateFromFile(5, "twin", 0);
  EXPECT_EQ(BooleanVariable::GetVariable(5), read);
  // Removing the first holder of id 5 must not drop the id from the index while twin still has it.
  delete read;
  EXPECT_EQ(BooleanVariable::GetVariable(5), twin);
  delete twin;
  EXPECT_EQ(BooleanVariable::GetVariable(5), nullptr);

  BooleanVariable::DeleteAll();
  EXPECT_EQ(BooleanVariable::GetVariable(0), nullptr);
  // Id 0 is handed out a second time, so an index entry left from before DeleteAll would answer
  // with a deleted variable.
  auto* again = new BooleanVariable("again", false);
  EXPECT_EQ(BooleanVariable::GetVariable(0), again);
}

TEST_F(BooleanVariableTest, ConversionsBothWays) {
  // The ids 1, 2 and 4 differ from the list positions 0, 1 and 2, so a conversion that mixed up
  // the two would show.
  BooleanVariable::CreateFromFile(1, "a", 0);
  BooleanVariable::CreateFromFile(2, "b", 0);
  BooleanVariable::CreateFromFile(4, "Tom", 0);
  struct Case {
    const char* from;
    const char* to;
  };
  // T and F stay as constants only when they stand alone: "TF" is read as one name, and an
  // undefined name becomes bv-1. Spacing and operators are kept.
  const Case to_references[] = {
      {"T + F", "T + F"},
      {"Tom & T", "bv4 & T"},
      {"a=b", "bv1=bv2"},
      {"!(a+b)\n~T", "!(bv1+bv2)\n~T"},
      {"a\t&\tb", "bv1\t&\tbv2"},
      {"TF & Fa", "bv-1 & bv-1"},
      {"x", "bv-1"},
      {"0123456789012345678901234567890", "bv-1"},  // longer than any name
      {"", "<null>"},
  };
  for (const Case& c : to_references) {
    EXPECT_EQ(Store(c.from), c.to) << c.from;
  }
  // References whose variable is gone stay visible and read as undefined names.
  const Case to_names[] = {
      {"bv1=bv2", "a=b"},         {"!(bv1+bv2)\n~T", "!(a+b)\n~T"},
      {"bv1\t&\tbv2", "a\t&\tb"}, {"bv9 + bv4", "bv9? + Tom"},
      {"bv-1", "bv-1?"},          {"", ""},
  };
  for (const Case& c : to_names) {
    // Empty text comes back as an empty string here, whereas ConvertToReferences answers null for
    // it.
    char* names = BooleanVariable::ConvertToNames(c.from);
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(names, c.to) << c.from;
    BooleanVariable::FreeText(names);
  }
  EXPECT_EQ(BooleanVariable::ConvertToNames(nullptr), nullptr);
}

TEST_F(BooleanVariableTest, ReferenceCountsFollowStoredTexts) {
  BooleanVariable* a = BooleanVariable::CreateFromFile(1, "a", 0);
  BooleanVariable* b = BooleanVariable::CreateFromFile(2, "b", 0);

  char* stored = BooleanVariable::ConvertToReferences("a=b", nullptr);
  EXPECT_EQ(a->ReferenceCount(), 1);
  EXPECT_EQ(b->ReferenceCount(), 1);
  stored = BooleanVariable::ConvertToReferences("a + a & x", stored);  // releases "a=b" first
  EXPECT_STREQ(stored, "bv1 + bv1 & bv-1");
  // The count is per text, not per mention: "a + a & x" names a twice but adds one, after the
  // release of "a=b" brought it to 0.
  EXPECT_EQ(a->ReferenceCount(), 1);
  EXPECT_EQ(b->ReferenceCount(), 0);
  stored = BooleanVariable::ConvertToReferences("b", stored);
  EXPECT_EQ(a->ReferenceCount(), 0);
  EXPECT_EQ(b->ReferenceCount(), 1);
  // Storing an empty text releases b and leaves null, so there is nothing left to free.
  stored = BooleanVariable::ConvertToReferences("", stored);
  EXPECT_EQ(stored, nullptr);
  EXPECT_EQ(b->ReferenceCount(), 0);

  BooleanVariable::UpdateReferenceCounts("bv1", true);  // a count never goes below 0
  EXPECT_EQ(a->ReferenceCount(), 0);
}

TEST_F(BooleanVariableTest, InitializeVariablesAndUninitializedReferences) {
  BooleanVariable* a = BooleanVariable::CreateFromFile(1, "a", 0);
  BooleanVariable* b = BooleanVariable::CreateFromFile(2, "b", 0);
  VariableValue a_false(a, 0);
  Cltn<VariableValue*> values;
  values.Add(&a_false);
  // Variables in the list take the given value and become initialized; the others, like b, go back
  // to 1 and uninitialized.
  BooleanVariable::InitializeVariables(&values);
  EXPECT_EQ(a->Value(), 0);
  EXPECT_FALSE(a->IsUninitialized());
  EXPECT_EQ(b->Value(), 1);
  EXPECT_TRUE(b->IsUninitialized());
  EXPECT_FALSE(BooleanVariable::ReferencesUninitialized("bv1 & T"));
  EXPECT_TRUE(BooleanVariable::ReferencesUninitialized("bv1 & bv2"));
  // An id without a variable does not count as uninitialized.
  EXPECT_FALSE(BooleanVariable::ReferencesUninitialized("bv7"));

  BooleanVariable::InitializeVariables(nullptr);  // a new pass starts from scratch
  EXPECT_EQ(a->Value(), 1);
  EXPECT_TRUE(a->IsUninitialized());
}

TEST_F(BooleanVariableTest, SelectedVariableSkipsListedOnes) {
  auto* a = new BooleanVariable("a", false);
  auto* b = new BooleanVariable("b", false);
  auto* c = new BooleanVariable("c", false);
  b->SetListed();
  // Positions start at 1 and count only unlisted variables: with b marked, a is 1, c is 2 and 3 is
  // out of range.
  EXPECT_EQ(BooleanVariable::SelectedVariable(1), a);
  EXPECT_EQ(BooleanVariable::SelectedVariable(2), c);
  testing::internal::CaptureStdout();
  EXPECT_EQ(BooleanVariable::SelectedVariable(3), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: problem in BooleanVariable::SelectedVariable... should not get here!");
  BooleanVariable::ClearListedMarks();
  EXPECT_EQ(BooleanVariable::SelectedVariable(2), b);
}

TEST_F(BooleanVariableTest, DesignFileElement) {
  // The indentation is shared by all XML output, so it is reset for the expected text to start at
  // the left margin.
  ResetXMLIndentation();
  {
    CapturedFile out;
    BooleanVariable::SaveXML(out.get());
    EXPECT_EQ(out.Text(), "");
  }
  BooleanVariable::CreateFromFile(3, "x<y & \"z\"", 2);
  BooleanVariable::CreateFromFile(0, "go", 0);
  CapturedFile out;
  BooleanVariable::SaveXML(out.get());
  EXPECT_EQ(out.Text(),
            "<path-variable-list>\n"
            "   <boolean-variable boolvar-id=\"bv3\" name=\"x&lt;y &amp; &quot;z&quot;\" "
            "ref-count=\"2\" />\n"
            "   <boolean-variable boolvar-id=\"bv0\" name=\"go\" ref-count=\"0\" />\n"
            "</path-variable-list>\n");
  EXPECT_EQ(XMLIndentation(), 0);
}

TEST_F(BooleanVariableTest, ReportSection) {
  auto heading = [](FILE* file, const char* text) { std::fprintf(file, "<%s>", text); };
  {
    CapturedFile out;
    BooleanVariable::GeneratePostScript(out.get(), heading);
    // Without variables not even the heading is written.
    EXPECT_EQ(out.Text(), "");
  }
  new BooleanVariable("f(x)", false);
  new BooleanVariable("a", false);
  gReportTextSize = 12;
  CapturedFile out;
  BooleanVariable::GeneratePostScript(out.get(), heading);
  // The variables appear in name order, a before f(x), with the parentheses of a name escaped
  // because they delimit strings in PostScript.
  EXPECT_EQ(out.Text(),
            "<Global Boolean Control Variables>"
            "[/Title(Global Boolean Control Variables) /OUT pdfmark\n"
            "12 rom 1 IN ID(a ) P\n"
            "(f\\(x\\) ) P\n"
            "OD L\n");
}

}  // namespace
