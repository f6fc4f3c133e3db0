// The drawing of one whole map into a file back-end, shared by the graphics files and the report.
#ifndef TARVIK_DESIGNFILE_WHOLE_MAP_H
#define TARVIK_DESIGNFILE_WHOLE_MAP_H

// Draws the current map completely through the current back-end (gPresentation) with the print
// styles: data points hidden, the whole map area visible, selected figures and components in
// their own colours and without marks, and without the path the user is drawing on the shown
// map. Everything it changes for the drawing is put back.
void DrawWholeMap();

#endif
