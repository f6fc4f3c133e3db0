// An element that reaches up into the design file room, for the room check.
#include "paths/hyperedge.h"
#include "logic/boolean_variable.h"
#include "designfile/design_writer.h"
