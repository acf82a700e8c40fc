#pragma once
// The smileys' pictures: built into the program and written to the system folder whenever a
// file is missing, so a deleted picture comes back at the next build of a message.
#include <cstddef>

#include "send/smileys.h"

struct BuiltInPicture {
    const unsigned char* bytes;
    size_t size;
};
// The bytes of each picture, by SmileyPicture (drawn by resources/make_resources.py).
extern const BuiltInPicture BuiltInSmileyPictures[SmileyPictureCount];

// Writes the picture's bytes over its file (AppPaths.SmileyPicturePaths); false when it cannot.
bool WriteSmileyImage(SmileyPicture picture);
// Each picture whose file is missing is written again.
void WriteMissingSmileyImages();
