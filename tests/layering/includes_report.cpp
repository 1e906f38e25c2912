// Compiled against each compute library, whose include paths must not hold
// the report's headers: this file must fail to compile there.
#include "report/record.h"
