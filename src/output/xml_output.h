// Shared writers of every XML text the program produces (design file, scenario files).
//
// All writers share one process-wide indentation, 3 blanks per level. Every element opened with
// PrintNewXMLBlock or IndentXML is closed with PrintEndXMLBlock or OutdentXML, so each writer
// leaves the level where it found it.
#ifndef TARVIK_OUTPUT_XML_OUTPUT_H
#define TARVIK_OUTPUT_XML_OUTPUT_H

#include <cstdio>
#include <string>
#include <string_view>

// Back to no indentation; done once at start-up.
void ResetXMLIndentation();

// The current indentation in blanks (a multiple of 3, never negative).
int XMLIndentation();

// One level more or less, writing nothing. Lowering at level 0 keeps level 0.
void IndentXML();
void OutdentXML();

// "<text>" on a line of its own at the current indentation, then one level deeper. `text` is the
// element name, possibly followed by attributes already formatted by the caller.
void PrintNewXMLBlock(FILE* file, std::string_view text);

// One level less, then "</name>" on a line of its own.
void PrintEndXMLBlock(FILE* file, std::string_view name);

// "<text>" on a line of its own, level unchanged; pass a text ending in " /" for an empty element.
void PrintXML(FILE* file, std::string_view text);

// The indentation and `text`, no newline: the start of a tag whose attributes the caller formats.
void PrintXMLText(FILE* file, std::string_view text);

// An empty line between sections.
void LinebreakXML(FILE* file);

// `text` ready to stand in an attribute value or element content of a UTF-8 XML file.
// Our text is UTF-8 and is written as it stands; a byte that is no part of a UTF-8 sequence is
// taken as Latin-1 and transcoded, so the file is always well formed. Markup characters
// become "&amp;", "&lt;", "&gt;", "&apos;", "&quot;"; tab, newline and carriage return become
// "&#x9;", "&#xA;", "&#xD;" so that attribute normalisation keeps them; every other control
// character (C0, DEL and the C1 range) and the non-characters U+FFFE and U+FFFF are dropped, as
// XML cannot carry them. A null text gives an empty result.
std::string EscapeXML(const char* text);
std::string EscapeXML(std::string_view text);

// `text` with leading blanks dropped, each run of blanks inside reduced to one blank and a trailing
// blank dropped; only the blank character (code 32) counts. Used before comparing names.
std::string CompressBlanks(const char* text);
std::string CompressBlanks(std::string_view text);

#endif
