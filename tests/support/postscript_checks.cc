/*
 * Turns PostScript and SVG files into PDF with command-line tools, then reads the printed output
 * of other tools back into words, links and plain text that tests can examine. The two converting
 * functions write a temporary PDF beside their input and share the word reader, so word boxes from
 * both count y upwards from the foot of the page. Failures are gathered as text rather than
 * thrown, so a caller should look at the problems before trusting the rest. The two helpers at the
 * end work on the resulting boxes alone.
 */
#include "support/postscript_checks.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

#include "support/gui_harness.h"

namespace {

// One limit for every tool; a run that reaches it counts as failed whatever its status.
constexpr double kTimeout = 60;

// The program's output, or why it failed.
bool Run(const std::vector<std::string>& argv, std::string* output) {
  // The output is handed over on failure too, so callers can put it in their problem text.
  const CommandResult result = RunCommand(argv, {}, kTimeout);
  *output = result.output;
  return result.status == 0 && !result.timed_out;
}

// A PDF hex string's bytes.
std::string FromHex(const std::string& hex) {
  // Each pair of digits makes one byte: "4869" gives "Hi". The pattern in ReadLinks lets only hex
  // digits through, so stoi finds a number in each pair.
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

// Latin-1 bytes in UTF-8, as pdfinfo shows names.
std::string Latin1AsUtf8(const std::string& latin1) {
  std::string utf8;
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // The top two bits go into the first byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

// The links of one page, from mutool's one line per annotation.
void ReadLinks(const std::string& annotations, int page, std::vector<PdfLink>* links) {
  static const std::regex rect(
      R"(/Rect\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])");
  // Group 1 is the whole string with its delimiters, group 2 the inside of a literal one and group
  // 3 the digits of a hex one.
  static const std::regex dest(R"(/Dest\s*(\(([^)]*)\)|<([0-9A-Fa-f]*)>))");
  std::istringstream lines(annotations);
  for (std::string line; std::getline(lines, line);) {
    std::smatch r;
    if (line.find("/Link") == std::string::npos || !std::regex_search(line, r, rect)) continue;
    PdfLink link;
    link.box = {page, std::stod(r[1]), std::stod(r[2]), std::stod(r[3]), std::stod(r[4])};
    std::smatch d;
    // A link without a named destination is still listed, with that field left as it was.
    if (std::regex_search(line, d, dest)) {
      link.destination = d[1].str()[0] == '(' ? d[2].str() : Latin1AsUtf8(FromHex(d[3]));
    }
    links->push_back(link);
  }
}

// pdftotext's HTML escapes undone.
std::string Unescaped(std::string text) {
  // The ampersand must come last: "&amp;lt;" stands for the text "&lt;", and undoing it earlier
  // would turn that into "<".
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    // The search resumes after the character just put in, so an ampersand produced here is not
    // read again as the start of an entity.
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + 1)) {
      text.replace(at, std::char_traits<char>::length(entity), plain);
    }
  }
  return text;
}

// The words of every page from pdftotext -bbox, whose boxes count y downwards from the top of
// the page.
void ReadWords(const std::string& html, std::vector<PdfWord>* words) {
  static const std::regex page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  static const std::regex word(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  int number = 0;
  double height = 0;
  std::istringstream lines(html);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    // A page line must come before its words, since it supplies their page number and the height
    // used to turn their boxes over.
    if (std::regex_search(line, m, page)) {
      ++number;
      height = std::stod(m[2]);
    } else if (std::regex_search(line, m, word)) {
      // On a page 792 high, a word with yMin 72 and yMax 84 gets the box from 708 to 720; the two
      // change places because the top edge now has the larger y.
      words->push_back({{number, std::stod(m[1]), height - std::stod(m[4]), std::stod(m[3]),
                         height - std::stod(m[2])},
                        Unescaped(m[5])});
    }
  }
}

}  // namespace

PdfView ViewAsPdf(const std::string& postscript_path) {
  PdfView view;
  const std::string pdf = postscript_path + ".pdf";
  std::string output;
  // Everything below reads the PDF, so a failed conversion ends the view here; later failures only
  // add to the problems.
  if (!Run({"ps2pdf", postscript_path, pdf}, &output)) {
    view.problems = "ps2pdf failed: " + output;
    return view;
  }
  // qpdf also exits with a non-zero status for mere warnings, so those are reported too.
  if (!Run({"qpdf", "--check", pdf}, &output)) view.problems += "qpdf --check: " + output;
  if (!Run({"mutool", "show", pdf, "outline"}, &view.outline))
    view.problems += "mutool failed: " + view.outline;
  if (!Run({"pdfinfo", "-dests", pdf}, &view.destinations))
    view.problems += "pdfinfo failed: " + view.destinations;
  if (!Run({"pdftotext", "-layout", pdf, "-"}, &view.text))
    view.problems += "pdftotext failed: " + view.text;
  if (Run({"pdftotext", "-bbox", pdf, "-"}, &output)) {
    ReadWords(output, &view.words);
  } else {
    view.problems += "pdftotext -bbox failed: " + output;
  }
  // Kept apart from the shared output string: the match below points into this text and is read on
  // each turn of the loop, which overwrites the other.
  std::string info;
  std::smatch pages;
  if (Run({"pdfinfo", pdf}, &info) &&
      std::regex_search(info, pages, std::regex(R"(\nPages:\s+(\d+))"))) {
    for (int page = 1; page <= std::stoi(pages[1]); ++page) {
      // A page without links has no annotations to show: mutool then says so and fails.
      Run({"mutool", "show", "-g", pdf, "pages/" + std::to_string(page) + "/Annots/*"}, &output);
      // Lines without a link are passed over, so the result of the run above need not be tested.
      ReadLinks(output, page, &view.links);
    }
  } else {
    view.problems += "pdfinfo failed: " + info;
  }
  std::remove(pdf.c_str());
  return view;
}

// The page height is set only on success and the problem text only on failure. As the boxes count
// upwards, a caller gets back to SVG's downward y by subtracting from that height.
std::vector<PdfWord> SvgWordsAsLaidOut(const std::string& svg_path, double* page_height,
                                       std::string* problems) {
  std::vector<PdfWord> words;
  const std::string pdf = svg_path + ".pdf";
  std::string output;
  // At 72 pixels to the inch one pixel is one PDF point, so the boxes come out in the drawing's
  // own pixel scale.
  if (!Run({"rsvg-convert", "-f", "pdf", "-d", "72", "-p", "72", "-o", pdf, svg_path}, &output)) {
    *problems = "rsvg-convert failed: " + output;
    return words;
  }
  std::smatch height;
  if (!Run({"pdftotext", "-bbox", pdf, "-"}, &output)) {
    *problems = "pdftotext -bbox failed: " + output;
  } else if (!std::regex_search(output, height,
                                std::regex(R"re(<page [^>]*height="([\d.]+)")re"))) {
    *problems = "no page: " + output;
  } else {
    *page_height = std::stod(height[1]);
    ReadWords(output, &words);
  }
  std::remove(pdf.c_str());
  return words;
}

// The shared width and height must both exceed the slack. Spans 0 to 10 and 9 to 20 share 1, which
// counts with a slack of 0.5 but not of 1; separate spans give a negative number.
bool Overlap(const PdfBox& a, const PdfBox& b, double slack) {
  const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const double down = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return a.page == b.page && across > slack && down > slack;
}

std::string WordsWithin(const PdfView& view, const PdfBox& box) {
  std::string text;
  for (const PdfWord& word : view.words) {
    // The centre of a word decides, edges included: a word from 90 to 110 still belongs to a box
    // ending at 100. Matches are joined by blanks in the order of the view.
    const double x = (word.box.x0 + word.box.x1) / 2;
    const double y = (word.box.y0 + word.box.y1) / 2;
    if (word.box.page != box.page || x < box.x0 || x > box.x1 || y < box.y0 || y > box.y1) continue;
    text += (text.empty() ? "" : " ") + word.text;
  }
  return text;
}
