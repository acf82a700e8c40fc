#pragma once
// The change-your-address dialog: one own address replaced by another in every record of the
// address book file at once.
#include <windows.h>

// Runs the dialog over the address book window; the number of records changed (0 when none
// changed or the dialog was cancelled). The caller refills its grid when records changed.
int ChangeOwnAddressEverywhere(HWND addressBookWindow);
