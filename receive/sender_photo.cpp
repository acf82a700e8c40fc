#include "receive/sender_photo.h"

// The main window has no photo box yet: nothing to reset.
void ResetSenderPhoto() {}
