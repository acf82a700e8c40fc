#pragma once

// The number of messages waiting in the outbox: its "*.htm" files. Creates the outbox folder
// when it does not exist yet (then 0).
int CountOutboxMessages();
