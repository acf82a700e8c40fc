#pragma once
// The address book window: every record of the address book file in a grid, a form for one
// record, and the commands of its three modes.
#include <windows.h>
#include <string>
#include <vector>

#include "contacts/address_book.h"

enum class AddressBookMode : int {
    Maintain = 0,   // from the main window: Done, Change, Add when a header row is chosen
    Select = 1,     // from the compose window or the rules window: Cancel and SELECT
    BlindCopy = 3,  // from the compose window's blind-copy button: the checked addresses as one list
};

// The sender of the header row chosen in the main window, for Add.
struct HeaderSender {
    std::string Name;     // the display name as the header list shows it
    std::string Address;  // the e-mail address
};

struct AddressBookRequest {
    AddressBookMode Mode = AddressBookMode::Maintain;
    std::string SearchText;       // the search box's first text, all selected (compose: the to-name)
    std::string BccListText;      // blind copy: the compose window's blind-copy field
    bool HasHeaderSender = false;  // maintain mode: a header row is chosen, so Add is offered
    HeaderSender Sender;
    bool ComposeOwner = false;    // a double click in the grid selects (owner is the compose window)
};

struct AddressBookOutcome {
    int AddressSelected = 0;      // 1: SELECT handed back Record (also in CurrentAddressRecord)
    AddressRecord Record{};
    int SenderHasPhoto = 0;       // 1 when Record's photo file exists; its path in SenderPhotoPath
    std::string SenderPhotoPath;
    std::string BccListText;      // blind copy: the list to put back into the compose window's field
};

AddressBookOutcome ShowAddressBook(HWND owner, const AddressBookRequest& request);

// The titles of the accounts offered in "Use Server" (those not hidden from sender lists), in
// file order. The account file belongs to a higher layer: start-up installs the reader.
using SendAccountTitlesCall = std::vector<std::string> (*)();
void SetSendAccountTitles(SendAccountTitlesCall call);
std::vector<std::string> SendAccountTitles();
