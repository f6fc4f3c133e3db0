#pragma once

#include <string>

#include "output/xml_output.h"
#include "paths/hyperedge.h"
#include "support/captured_file.h"

// What one path element writes through each of its writers, as one string. The design-file
// writers start from indentation 0.
inline std::string XmlOf(Hyperedge* element) {
  ResetXMLIndentation();
  CapturedFile file;
  element->SaveXML(file.get());
  return file.Text();
}

inline std::string DetailsOf(Hyperedge* element) {
  ResetXMLIndentation();
  CapturedFile file;
  element->SaveXMLDetails(file.get());
  return file.Text();
}

inline std::string BranchSpecOf(Hyperedge* element) {
  ResetXMLIndentation();
  CapturedFile file;
  element->SaveBranchSpecification(file.get());
  return file.Text();
}

inline std::string PerformanceOf(Hyperedge* element) {
  CapturedFile file;
  element->SavePerformanceData(file.get());
  return file.Text();
}

inline std::string ReportOf(Hyperedge* element) {
  CapturedFile file;
  element->GeneratePostScriptDescription(file.get());
  return file.Text();
}
