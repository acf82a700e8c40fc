#include "compose/outbox_store.h"

void StoreInOutbox() {}
