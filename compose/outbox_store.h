#pragma once
// Storing the compose window's message in the outbox.

// Writes the editor's text and OutgoingMessage as a new outbox message file named from the
// local date and time.
void StoreInOutbox();
