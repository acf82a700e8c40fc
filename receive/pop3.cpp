#include "receive/pop3.h"

// No POP3 session can be open yet: nothing to end.
void Pop3Quit() {}
