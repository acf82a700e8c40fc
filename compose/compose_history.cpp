#include "compose/compose_history.h"

void RecordComposeHistory() {}
