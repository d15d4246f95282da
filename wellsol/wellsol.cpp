// wellsol: the exported entry points.
#include "wellsol/wellsol.h"
