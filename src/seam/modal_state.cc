/*
 * Defines the shared dialog flag, starting at 0: no dialog open.
 */
#include "seam/modal_state.h"

int gDialogOpen = 0;
