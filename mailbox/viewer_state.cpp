/*
 * Holds the one shared ViewingState, with no windows open at start.
 */
#include "mailbox/viewer_state.h"

ViewingState Viewing;
