#include "toolkit/xpbutton.h"

ATOM RegisterXPButtonClass() { return 0; }
