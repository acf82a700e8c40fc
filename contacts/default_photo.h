#pragma once
#include <cstddef>

// The placeholder photo of contacts without one, carried inside the program.
extern const unsigned char BuiltInDefaultPhoto[];
extern const size_t BuiltInDefaultPhotoSize;

// Writes the built-in photo as the whole content of AppPaths.NoPhotoPicturePath; false when
// the file could not be written.
bool WriteDefaultPhoto();
