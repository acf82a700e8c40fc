#include "viewing/outbox_sending.h"

// Nothing is sent until the outbox sender is built.
void SendOutboxMessages(HWND) {}
