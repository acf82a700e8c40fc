/*
 * Decides which picture a photo box shows from plain values and a file check passed in by the
 * caller. Photo texts go through CleanPhotoText before they are tested or joined to a folder. The
 * folder is joined to the file name as it is, so it must end with its separator. The size
 * functions judge measured texts against PhotoSizeLimit.
 */
#include "contacts/photo_choice.h"

#include <algorithm>

#include "text/text_util.h"

std::string CleanPhotoText(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return ansi::Trim(text);
}

// "No Photo" is compared with its case, and the default photo's own name counts as an own photo.
bool IsOwnPhotoName(const std::string& cleanName) {
    return !cleanName.empty() && cleanName != "No Photo" && cleanName.find_first_of("\\/:") == std::string::npos;
}

std::string AddressBookPhotoPicture(const std::string& photoField, const std::string& photoFolder,
                                    const PhotoFileCheck& exists) {
    std::string name = CleanPhotoText(photoField);
    if (name.empty()) return "";
    const std::string fallback = photoFolder + DefaultPhotoName;
    const std::string picture = IsOwnPhotoName(name) ? photoFolder + name : fallback;
    if (exists(picture)) return picture;
    // When the record names the default photo itself, it has just been checked, so it is not
    // looked up again.
    return picture != fallback && exists(fallback) ? fallback : "";
}

SenderPhotoChoice ChooseSenderPhoto(bool recordFound, const std::string& photoField, const std::string& photoFolder,
                                    const std::string& defaultPhoto, const PhotoFileCheck& exists) {
    const std::string name = CleanPhotoText(photoField);
    if (recordFound && IsOwnPhotoName(name) && exists(photoFolder + name)) return {photoFolder + name, true, false};
    // Picture names the default photo even when it is missing; the third value tells the caller to
    // write it before showing it.
    return {defaultPhoto, false, !exists(defaultPhoto)};
}

ComposePhotoChoice ChooseComposePhoto(bool photosOff, int senderHasPhoto, const std::string& photoPath,
                                      const std::string& photoFolder) {
    if (photosOff) return {ComposePhotoAction::ShowPictureBox, ""};
    const std::string picture = senderHasPhoto == 1 ? CleanPhotoText(photoPath) : photoFolder + DefaultPhotoName;
    if (picture.empty()) return {ComposePhotoAction::Nothing, ""};
    return {ComposePhotoAction::ShowPhoto, picture};
}

// "-120px" gives -120, "+90" gives 90, "px" gives 0.
long PhotoSizeNumber(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000000L) break;  // far past any limit; no overflow
    }
    return negative ? -value : value;
}

bool PhotoTooLarge(const std::string& width, const std::string& height) {
    // A top-down bitmap's height comes negative; its size is the same.
    const auto size = [](const std::string& text) {
        const long n = PhotoSizeNumber(text);
        return n < 0 ? -n : n;
    };
    // The limit itself still fits: "90" and "-90" pass, "-91" is too large.
    return size(width) > PhotoSizeLimit || size(height) > PhotoSizeLimit;
}

// The 90 x 90 is written out here, so it must be changed along with PhotoSizeLimit.
std::string PhotoSizeWarning(const std::string& width, const std::string& height) {
    return "Picture Width is " + width + "\r\nPicture Height is " + height +
           "\r\n\r\nSorry... Decrease picture to 90 x 90 pixels, please.";
}
