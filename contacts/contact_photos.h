#pragma once
// Contact photos: the three photo boxes (the main window's, the compose window's and the address
// book's) show a contact's photo from the photo folder, or the default photo.
#include <windows.h>
#include <string>

// What the last lookup found, for the compose window.
struct ContactPhotoState {
    int SenderHasPhoto = 0;       // 1 when the contact has a photo of its own
    std::string SenderPhotoPath;  // its full path ("" when none)
};
extern ContactPhotoState ContactPhoto;

// The compose window's photo box and the picture box shown in its place while photos are off.
constexpr int ComposePictureBoxId = 4946;
constexpr int ComposePhotoBoxId = 5002;

// Shows a record's photo field ("No Photo", "om-no_photo.jpg", a file name of the photo folder;
// blank: nothing changes) in the address book window's photo box (control 3123); a picture
// larger than 90 x 90 is shown cut after the size warning over that window.
void ShowAddressBookPhoto(HWND addressBookWindow, const std::string& photoFile);

// The compose window's photo: with DoNotShowPhoto on, the picture box in place of the photo box;
// else the photo box shows photoPath when ContactPhoto.SenderHasPhoto is 1, else the default
// photo. False while photos are off.
bool ShowComposePhoto(HWND composeWindow, const std::string& photoPath);

// Measures the picture at the path and, when it is wider or taller than 90 pixels, tells so in a
// box over the owner (the picture is shown cut all the same). True when it warned.
bool WarnAboutPhotoSize(HWND owner, const std::string& path);
