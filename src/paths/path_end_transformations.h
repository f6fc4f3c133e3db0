// Transformations that start points and end points share: placing their label and following
// their path into the parent map whose stub binds them.
#ifndef TARVIK_PATHS_PATH_END_TRANSFORMATIONS_H
#define TARVIK_PATHS_PATH_END_TRANSFORMATIONS_H

#include "paths/transformation.h"

class Hyperedge;

// Center Label (centred 1) or Flush Label (centred 0) on a point's label flag.
Applicability PlaceLabel(unsigned char& label_centred, unsigned char centred, bool execute);

// Follow Path In Parent Map: the test finds the element bound to the point in the parent map;
// the execution right after a successful test highlights the point and returns to that element.
// `return_code` tells the parent map which kind of point was followed (6 end, 7 start).
Applicability FollowPathInParent(Hyperedge* point, bool is_start, int return_code, bool execute);

// List Bound Parent Maps: the parent-maps dialog for a point that a parent stub binds.
Applicability ListBoundParents(Hyperedge* point, bool execute);

#endif  // TARVIK_PATHS_PATH_END_TRANSFORMATIONS_H
