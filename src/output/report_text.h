// Text helpers shared by every section writer of the PostScript report.
//
// The writers take the report stream as a parameter, as the section writers themselves do; the
// lines they produce call the procedures of the report prologue ("P", "a", "T").
#ifndef TARVIK_OUTPUT_REPORT_TEXT_H
#define TARVIK_OUTPUT_REPORT_TEXT_H

#include <cstdio>
#include <string>
#include <string_view>

// Text font size of the report in points: 10, or 12 with large fonts. Written before the text
// commands of every report entry ("%d rom").
extern int gReportTextSize;

// The Print dialog's check boxes in the dialog's order, one byte each (1 on, all on at first).
// Element writers read the performance-annotation and scenario-definition bytes.
enum ReportOption : int {
  kReportMapDescriptions = 0,
  kReportResponsibilities = 1,
  kReportPathElements = 2,
  kReportGoals = 3,
  kReportStubDescriptions = 4,
  kReportComponentDescriptions = 5,
  kReportDesignDescription = 6,
  kReportPerformanceAnnotations = 7,
  kReportParentMapListing = 8,
  kReportUcmSets = 9,
  kReportScenarioDefinitions = 10,
  kReportOptionCount = 11
};
inline unsigned char gReportOptions[kReportOptionCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// On while a report is written: the PostScript back-end then puts a link over each stub of a map
// drawing to the stub's entry in the report text.
extern bool gReportPdfLinks;

// Size in points of the report's section headings: 12, or 14 with large fonts ("%d bol").
extern int gReportHeadingSize;
// Whether section headings stand centred between two rules.
extern bool gReportCentredHeadings;

// The report's text and heading sizes, heading style, links and options as at start-up: the Print
// dialog's choices last for the run.
void PutBackReportOptions();

// How EscapePostScript treats the PostScript special characters ()<>[]{}/% and backslash.
enum PostScriptEscape {
  kPdfmarkName = 0,      // drop them and turn blanks into "-": a pdfmark destination name
  kPostScriptString = 1  // put a backslash before each: the text can stand in "( ... )"
};

// `text` escaped for the report, in Latin-1 ("?" for a character Latin-1 cannot hold); `keep` is
// one of PostScriptEscape. In a string a control character is written as its octal escape, so
// that every line of the file stays whole; in a name it becomes "-". A null text gives "".
std::string EscapePostScript(const char* text, int keep);
std::string EscapePostScript(std::string_view text, int keep);

// `text` as it may follow a comment's keyword ("%%Title: "): cut before its first line break
// (line feed, carriage return or form feed), which would end the comment and let the rest run as
// PostScript, and in Latin-1 as the document's texts ("?" for a character beyond it). A null text
// gives "".
std::string PostScriptCommentText(const char* text);
std::string PostScriptCommentText(std::string_view text);

// Whether `text` exists and holds a character that is not white space.
bool HasText(const char* text);
bool HasText(std::string_view text);

// Each line of `text` (split at newlines), escaped, as "(%s ) P\n"; an empty line gives "( ) P\n";
// what follows the last newline is written only when it has text.
void PrintTextLines(FILE* file, const char* text);
void PrintTextLines(FILE* file, std::string_view text);

// `text` as paragraphs: two newlines in a row end a paragraph, a single newline joins the lines
// with one blank (none when a blank is already beside it or the newline ends the text). Each
// paragraph with text is written escaped as "(%s ) P\n", preceded by "5 a " for all but the first
// and by
// "%d T " with `indent` when `indent` is not 0.
void PrintParagraph(FILE* file, const char* text, int indent);
void PrintParagraph(FILE* file, std::string_view text, int indent);

// The heading of a report section: its title in the heading size, ruled below (and above as well
// when centred).
void PrintSectionHeading(FILE* file, const char* title);

// The pdfmark destination of a map's page: "Root" or "Plugin", the name in pdfmark form, and the
// map's number, so that two maps whose names differ only in what the pdfmark form drops or
// changes still lead to their own pages.
std::string ReportMapDestination(const char* map_name, bool root, int map_id);
// The destination of a stub's entry in the report text: its map's destination, "Stub", the stub's
// name in pdfmark form and the stub's number (stub names need not differ within a map).
std::string ReportStubDestination(const char* map_name, bool root, int map_id,
                                  const char* stub_name, int stub_number);

#endif
