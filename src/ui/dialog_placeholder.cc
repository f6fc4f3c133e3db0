/*
 * Wraps the caller's title, unaltered, in quotes inside one fixed alert, returning no result.
 */
#include "ui/dialog_placeholder.h"

#include "seam/toolkit.h"

void ReportDialogNotAvailable(const std::string& dialog_title) {
  ShowAlert("Dialog Not Available", "The dialog \"" + dialog_title + "\"",
            "is not available in this version.", "Nothing has been changed.");
}
