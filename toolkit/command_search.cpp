#include "toolkit/command_search.h"

// Until the popup is built nothing is chosen.
int ShowCommandSearch(HWND owner, CommandSearchRequest& request) {
    request.CommandSearchChoice = 0;
    return 0;
}
