/*
 * Defines the flag that other windows read, zero at start.
 */
#include "mailbox/compose_form.h"

int AnsweredFlag = 0;
