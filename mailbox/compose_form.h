#pragma once
// What stays of a compose window after it has closed, for the windows that read it later.

// A message went or was stored; the mailbox window and the message reader mark the answered one.
extern int AnsweredFlag;
