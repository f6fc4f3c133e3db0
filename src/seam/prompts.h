// The program's own small modal dialogs and the scan-error log, as the model calls them.
// Each modal one returns only when the user has answered, so the caller continues in place.
#ifndef TARVIK_SEAM_PROMPTS_H
#define TARVIK_SEAM_PROMPTS_H

#include <cstddef>
#include <string>

// Longest texts the prompts hand back; longer input is cut to these lengths.
constexpr std::size_t kPromptFieldLength = 100;
constexpr std::size_t kPromptParagraphLength = 2000;

// Two-button question. With deactivate_main the main window is inactive while it is shown.
// Returns 1 when the first button was pressed, 0 for the second.
int AskQuestion(const std::string& title, const std::string& line1, const std::string& line2,
                const std::string& button1, const std::string& button2, bool deactivate_main);

// Two one-line inputs, which take at most max1 and max2 characters (the limits of what they
// stand for; kPromptFieldLength at most). True on Accept with both answers set; false on Cancel
// with both answers untouched.
bool PromptTwoFields(const std::string& title, const std::string& label1, const std::string& label2,
                     const std::string& default1, const std::string& default2, std::string& answer1,
                     std::string& answer2, std::size_t max1 = kPromptFieldLength,
                     std::size_t max2 = kPromptFieldLength);

// One one-line input and one multi-line text. True on Accept with the string (at most
// kPromptFieldLength characters) and the paragraph (at most kPromptParagraphLength); false on
// Cancel with both untouched.
bool PromptStringAndParagraph(const std::string& title, const std::string& label1,
                              const std::string& label2, const std::string& default_string,
                              const std::string& default_paragraph, std::string& string_answer,
                              std::string& paragraph_answer, bool deactivate_main);

// Appends a line to the "Scenario Scanning Error Messages" window, showing it when hidden and
// bringing it to the front when shown; with separator the line
// "<------------------------------------------>" comes first. The log is not modal.
void LogScanError(const std::string& message, bool separator);

// Empties the scan-error log (scenario runs start with an empty log).
void ClearScanErrorLog();

// "Edit Logical Selection Condition": edits a condition written with variable names, starting
// from current (empty for none). True with the accepted text, which is valid in syntax and
// names; false when cancelled, with accepted untouched.
bool EditLogicalCondition(const std::string& current, std::string& accepted);

#endif
