#include "compose/compose_commands.h"

#include "compose/compose_form.h"

// These commands are still to come; until then each does nothing, apart from the editor size
// flag that the window's close keys read.
