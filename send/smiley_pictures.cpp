/*
 * Puts the built-in smiley pictures on disk; the path table and the byte table share one index,
 * the SmileyPicture value.
 */
#include "send/smiley_pictures.h"

#include <string>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"

bool WriteSmileyImage(SmileyPicture picture) {
    const BuiltInPicture& p = BuiltInSmileyPictures[picture];
    return WriteFileReplacing(AppPaths.SmileyPicturePaths[picture],
                              std::string(reinterpret_cast<const char*>(p.bytes), p.size));
}

void WriteMissingSmileyImages() {
    // A failed write is ignored.
    for (int i = 0; i < SmileyPictureCount; ++i)
        if (!FileExists(AppPaths.SmileyPicturePaths[i])) WriteSmileyImage(static_cast<SmileyPicture>(i));
}
