#pragma once
// Which picture each photo box shows, decided without the boxes or the disk: the caller says
// which files exist. No window code here, so this builds natively too.
#include <functional>
#include <string>

// The default photo's file name in the photo folder.
inline constexpr char DefaultPhotoName[] = "om-no_photo.jpg";
// The largest photo shown whole: pictures wider or taller are cut by the box, after a warning.
constexpr long PhotoSizeLimit = 90;

using PhotoFileCheck = std::function<bool(const std::string& path)>;

// A photo text as the photo routines take it: NUL characters become blanks, then blanks off both
// ends.
std::string CleanPhotoText(std::string text);
// A record's photo field names a photo of its own: neither blank nor "No Photo", and a bare file
// name (no folder part, so it stays inside the photo folder).
bool IsOwnPhotoName(const std::string& cleanName);

// The address book's box for a record's photo field: the file to show, or "" when the box keeps
// its picture (a blank field, or a missing photo whose default is missing too).
std::string AddressBookPhotoPicture(const std::string& photoField, const std::string& photoFolder,
                                    const PhotoFileCheck& exists);

// The main window's box for a sender whose record was (or was not) found.
struct SenderPhotoChoice {
    std::string Picture;        // the file to show
    bool OwnPhoto = false;      // the record's own photo; else the default photo stands in
    bool WriteDefault = false;  // the default photo is missing and is written before it is shown
};
SenderPhotoChoice ChooseSenderPhoto(bool recordFound, const std::string& photoField, const std::string& photoFolder,
                                    const std::string& defaultPhoto, const PhotoFileCheck& exists);

// The compose window's two boxes: the photo box, and the picture box shown in its place while
// photos are off.
enum class ComposePhotoAction {
    ShowPictureBox,  // photos off: the picture box in front, the photo box hidden
    ShowPhoto,       // the photo box in front with Picture
    Nothing,         // no picture to show: both boxes stay as they are
};
struct ComposePhotoChoice {
    ComposePhotoAction Action = ComposePhotoAction::Nothing;
    std::string Picture;
};
// The photo path when the contact has a photo of its own (senderHasPhoto 1), else the default
// photo of the folder. No existence check: a path that names no picture leaves the box empty.
ComposePhotoChoice ChooseComposePhoto(bool photosOff, int senderHasPhoto, const std::string& photoPath,
                                      const std::string& photoFolder);

// A width or height text read as a number the way the size reader gives it: leading digits
// (after blanks and a sign) count, anything else (and "") is 0.
long PhotoSizeNumber(const std::string& text);
// True when the width or the height (a negative one taken as its size) is above the limit.
bool PhotoTooLarge(const std::string& width, const std::string& height);
// The warning shown before a picture too large is shown cut.
std::string PhotoSizeWarning(const std::string& width, const std::string& height);
