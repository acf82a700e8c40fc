#pragma once
// What the compose window asks of the address book: choosing a contact.
// The address book window itself is still to come: until then ShowAddressBook chooses nobody
// (the window's "no contact chosen" outcome) unless a stand-in is set.
#include <windows.h>
#include <string>

// The address book's answer in its select mode.
struct AddressBookChoice {
    int AddressBookContactChosen = 0;        // 1 when a contact was chosen (its record is in CurrentAddressRecord)
    std::string AddressBookChosenPhotoPath;  // the chosen contact's photo file, empty for none
};

// Runs the address book over `owner` in its select mode and returns its answer when it closes.
AddressBookChoice ShowAddressBook(HWND owner);
// Stands in for the window while it is missing (tests set it): it may load a record into
// CurrentAddressRecord and answer with a chosen contact. Null: nobody is chosen.
void SetAddressBookChoiceStandIn(AddressBookChoice (*standIn)(HWND owner));
