// A seam header that names the toolkit, for the room check.
#include <forms.h>
#include "collections/cltn.h"
