/*
 * Saves a connection as an empty XML element and turns down every path replacement.
 */
#include "paths/connect.h"

#include "output/xml_output.h"

Connect::Connect() = default;

// Assigned in the body because an initializer list cannot name an inherited field.
Connect::Connect(int load_number) { load_number_ = load_number; }

Connect::~Connect() = default;

void Connect::SaveXMLDetails(FILE* file) { PrintXMLText(file, "<connect></connect>\n"); }

// Splines are never handed across a connection.
bool Connect::ReplacePath(Path*, Path*, PathLabel*, int) { return false; }
