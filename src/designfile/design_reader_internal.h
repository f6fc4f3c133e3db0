// What the reader's frame and its design-wide section handlers share, besides the read state
// that the map content handlers see too.
#ifndef TARVIK_DESIGNFILE_DESIGN_READER_INTERNAL_H
#define TARVIK_DESIGNFILE_DESIGN_READER_INTERNAL_H

// Registers the handlers of the root element and of every design-wide section.
void RegisterSectionHandlers();
// Forgets the sections' own per-read values (called at the start and the end of every read).
void ResetSectionReadState();
// An import's clash test looks names up among those the design has now.
void PrepareImportNames();
// Reference counts of the boolean variables, counted again from everything that names them; the
// counts a file states are not trusted.
void RecountVariableReferences();
// An imported "bv" id stands for the variable `id` of the design.
void SetVariableRemap(int file_id, int id);
// The design's map list changed under FindMap (the design was cleared).
void ForgetMapIndex();

#endif
