#pragma once
// Filling the compose window `dlg` for a reply, and from a contact of the address book.
#include <windows.h>
#include <string>

#include "contacts/address_book_window.h"

// Fills the compose fields and the editor from CurrentMessage for a reply.
void PrepareReply(HWND dlg);
// Copies CurrentAddressRecord into the compose fields; the photo box shows `photoPath` (the
// default photo for an empty one).
void FillComposeFromAddressRecord(HWND dlg, const std::string& photoPath);
// The address book in select mode over the compose window, its search box starting with the
// addressee's name; when a contact was chosen, the compose fields are filled from its record.
AddressBookOutcome ChooseAddresseeInAddressBook(HWND dlg);
// Lets the user pick the addressee in the address book and refills the fields and, for an
// unchanged plain text, its greeting and closing; 1 when nothing changed, else 0.
int PickAddresseeFromAddressBook(HWND dlg);
// The address book button (4947) and its command-search entry.
void ComposeAddressBookCommand(HWND dlg);
// A signature name resolved against the signature folder: a ".txt" file's text, a picture's
// img tag, else the name itself. Only a bare file name is looked for in the folder.
std::string ResolveSignatureText(const std::string& name);
// Shows a contact's photo file of the photo folder in the compose window, else the default photo.
void ShowContactPhoto(HWND dlg, std::string photoName);
