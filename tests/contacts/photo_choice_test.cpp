// Which picture each photo box shows, for the files that exist.
#include "contacts/photo_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace std::string_literals;

// The folder ends with a backslash, because file names are appended to it directly.
const std::string kFolder = "C:\\oml\\OM_Data\\OM_Photos\\";
const std::string kDefault = kFolder + "om-no_photo.jpg";

// The photo folder holding ann.jpg, a picture one folder up, and the default photo when asked.
PhotoFileCheck Folder(bool withDefault) {
    // Stands in for the disk by comparing whole path strings. The picture one folder up counts as
    // existing, so when it is turned down, the reason is its place and not a missing file. The
    // flag is captured by value because the returned function outlives the parameter.
    return [withDefault](const std::string& path) {
        static const std::set<std::string> files = {kFolder + "ann.jpg", kFolder + "..\\up.jpg"};
        return files.count(path) > 0 || (withDefault && path == kDefault);
    };
}

TEST(PhotoChoice, TheAddressBookBoxShowsTheRecordsPhotoOrTheDefaultOrKeepsItsPicture) {
    // An empty result has two causes here: a blank field, even when the default photo exists, and
    // a missing photo when the default is missing too.
    const struct {
        std::string field;
        bool defaultThere;
        std::string picture;  // "" keeps the box's picture
    } cases[] = {
        {"", true, ""},
        {"    ", true, ""},
        {"\0\0\0"s, true, ""},
        {"ann.jpg", true, kFolder + "ann.jpg"},
        {" ann.jpg\0\0   "s, true, kFolder + "ann.jpg"},
        {"No Photo", true, kDefault},
        {"  No Photo  ", true, kDefault},
        {"om-no_photo.jpg", true, kDefault},
        {"gone.jpg", true, kDefault},
        {"..\\up.jpg", true, kDefault},  // only files of the photo folder
        {"ann.jpg", false, kFolder + "ann.jpg"},
        {"gone.jpg", false, ""},
        {"No Photo", false, ""},
        {"om-no_photo.jpg", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddressBookPhotoPicture(c.field, kFolder, Folder(c.defaultThere)), c.picture)
            << "[" << c.field << "] default " << c.defaultThere;
}

TEST(PhotoChoice, TheSendersPhotoIsTheOwnOneOnlyForAFoundRecordWithAnExistingFile) {
    // `writeDefault` is expected only when the choice falls back to the default photo and that
    // file does not exist. The default's path is still returned then, unlike for the address
    // book's box, where the result would be empty. With an own photo, a missing default does not
    // matter.
    const struct {
        bool found;
        std::string field;
        bool defaultThere;
        std::string picture;
        bool own, writeDefault;
    } cases[] = {
        {true, "ann.jpg", true, kFolder + "ann.jpg", true, false},
        {true, "ann.jpg\0\0\0"s, true, kFolder + "ann.jpg", true, false},
        {true, "ann.jpg", false, kFolder + "ann.jpg", true, false},
        {false, "ann.jpg", true, kDefault, false, false},  // the field of a record not found counts for nothing
        {true, "No Photo", true, kDefault, false, false},
        {true, "", true, kDefault, false, false},
        {true, "gone.jpg", true, kDefault, false, false},
        {true, "..\\up.jpg", true, kDefault, false, false},
        {true, "gone.jpg", false, kDefault, false, true},
        {false, "", false, kDefault, false, true},
    };
    for (const auto& c : cases) {
        const SenderPhotoChoice got = ChooseSenderPhoto(c.found, c.field, kFolder, kDefault, Folder(c.defaultThere));
        EXPECT_EQ(got.Picture, c.picture) << c.found << " [" << c.field << "]";
        EXPECT_EQ(got.OwnPhoto, c.own) << c.found << " [" << c.field << "]";
        EXPECT_EQ(got.WriteDefault, c.writeDefault) << c.found << " [" << c.field << "]";
    }
}

TEST(PhotoChoice, TheComposeBoxShowsThePathOnlyWhenTheContactHasAPhoto) {
    using A = ComposePhotoAction;
    // Photos switched off decides first, whatever the other values are. After that only the value
    // 1 means that the contact has a photo: 2 gives the default photo just as 0 does. With 1 and a
    // blank path there is nothing to show, and the default is not used in its place.
    const struct {
        bool photosOff;
        int hasPhoto;
        std::string path;
        A action;
        std::string picture;
    } cases[] = {
        {true, 1, kFolder + "ann.jpg", A::ShowPictureBox, ""},
        {true, 0, "", A::ShowPictureBox, ""},
        {false, 1, kFolder + "ann.jpg", A::ShowPhoto, kFolder + "ann.jpg"},
        {false, 1, "C:\\elsewhere\\no-such.gif", A::ShowPhoto, "C:\\elsewhere\\no-such.gif"},  // not checked
        {false, 1, " C:\\p.jpg\0"s, A::ShowPhoto, "C:\\p.jpg"},
        {false, 0, kFolder + "ann.jpg", A::ShowPhoto, kDefault},
        {false, 0, "", A::ShowPhoto, kDefault},
        {false, 2, kFolder + "ann.jpg", A::ShowPhoto, kDefault},
        {false, 1, "", A::Nothing, ""},
        {false, 1, "   ", A::Nothing, ""},
    };
    for (const auto& c : cases) {
        // Neither a file check nor the default's path is passed in, so the choice rests on these
        // values alone and the default path is built from the folder.
        const ComposePhotoChoice got = ChooseComposePhoto(c.photosOff, c.hasPhoto, c.path, kFolder);
        EXPECT_EQ(got.Action, c.action) << c.photosOff << c.hasPhoto << " [" << c.path << "]";
        EXPECT_EQ(got.Picture, c.picture) << c.photosOff << c.hasPhoto << " [" << c.path << "]";
    }
}

TEST(PhotoChoice, OnlyAPictureWiderOrTallerThanNinetyIsTooLarge) {
    // The sizes come as text and the number at the start counts: " 120" is 120, "95px" is 95 and
    // an empty text is 0. A height's sign is ignored, so "-100" is over the limit, but "-90" is
    // not.
    const struct {
        const char* width;
        const char* height;
        bool tooLarge;
    } cases[] = {
        {"90", "90", false}, {"100", "80", true}, {"90", "91", true}, {"91", "1", true},
        {"", "", false},     {"0", "0", false},   {" 120", "0", true}, {"95px", "", true},
        {"x100", "80", false},  // no leading digits: 0
        {"90", "-100", true},   // a top-down bitmap's height is given negative; it is 100 high all the same
        {"-90", "-90", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoTooLarge(c.width, c.height), c.tooLarge) << c.width << " x " << c.height;
    // The warning repeats the two texts and does not check the size itself; PhotoTooLarge decides
    // that.
    EXPECT_EQ(PhotoSizeWarning("100", "80"),
              "Picture Width is 100\r\nPicture Height is 80\r\n\r\nSorry... Decrease picture to 90 x 90 pixels, please.");
}

}  // namespace
