/*
 * Defines the one shared record of the main window's measures.
 */
#include "base/main_window_state.h"

MainWindowGeometry MainGeometry;
