#include "contacts/change_address.h"

int ChangeOwnAddressEverywhere(HWND) { return 0; }
