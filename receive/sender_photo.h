#pragma once
// The main window's photo box (MainId::PhotoBox, a picture box): the photo of the known sender
// chosen in the header grids, or the default photo.
#include <string>

// What the box keeps between calls.
struct SenderPhotoState {
    // Set to 1 just before ResetSenderPhoto by the callers that want the default photo back; the
    // other calls only act on a request still pending.
    int PhotoResetRequest = 0;
    // The lower-cased, trimmed From field of the known sender whose photo the box shows; "" when
    // none.
    std::string PhotoBoxSender;
};
extern SenderPhotoState SenderPhoto;

// With a pending request and photos shown (DoNotShowPhoto off), puts the default photo into the
// box and clears the request; otherwise nothing (with photos off the request stays pending).
void ResetSenderPhoto();
// The photo of a sender of the address book file AppPaths.AddressBookPath names; the default photo
// when the record has none or its file has gone. A picture larger than 90 x 90 is shown cut after
// the size warning over the main window. Sets ContactPhoto for the compose window. An empty
// address resets the box. Nothing (not even a file read) with DoNotShowPhoto on.
void ShowSenderPhoto(const std::string& address);
// The picture that ShowSenderPhoto shows for the address ("" for none, i.e. nothing changes).
std::string SenderPhotoFile(const std::string& address);
// Shows the photo box again, or the main window's picture box instead when photos are off
// (DoNotShowPhoto): the end of a download and of a deletion on the server.
void ShowPhotoBox();
