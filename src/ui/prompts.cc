// The program's own modal prompts and the scan-error log. Their windows are not built yet:
// each prompt says so and answers as if the user had cancelled at once.
#include "ui/prompts.h"

#include <cstdio>

#include "ui/dialog_placeholder.h"

int AskQuestion(const std::string &title, const std::string &, const std::string &, const std::string &,
                const std::string &, bool)
{
    ReportDialogNotAvailable(title);
    return 0;
}

bool PromptTwoFields(const std::string &title, const std::string &, const std::string &, const std::string &,
                     const std::string &, std::string &, std::string &)
{
    ReportDialogNotAvailable(title);
    return false;
}

bool PromptStringAndParagraph(const std::string &title, const std::string &, const std::string &,
                              const std::string &, const std::string &, std::string &, std::string &, bool)
{
    ReportDialogNotAvailable(title);
    return false;
}

// Until the log window exists the messages go to the standard error stream: an alert per
// line would stop a scenario run at every message, and dropping them would hide the errors.
void LogScanError(const std::string &message, bool separator)
{
    if (separator)
        std::fprintf(stderr, "<------------------------------------------>\n");
    std::fprintf(stderr, "%s\n", message.c_str());
}

void ClearScanErrorLog() {}

bool EditLogicalCondition(const std::string &, std::string &)
{
    ReportDialogNotAvailable("Edit Logical Selection Condition");
    return false;
}
