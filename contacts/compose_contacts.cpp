#include "contacts/compose_contacts.h"

namespace {
AddressBookChoice (*g_choiceStandIn)(HWND owner) = nullptr;
}

void SetAddressBookChoiceStandIn(AddressBookChoice (*standIn)(HWND owner)) { g_choiceStandIn = standIn; }

AddressBookChoice ShowAddressBook(HWND owner) {
    return g_choiceStandIn ? g_choiceStandIn(owner) : AddressBookChoice{};
}
