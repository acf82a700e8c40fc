#pragma once
// The built-in player picture om-rec.jpg: a 210 x 50 progressive JPEG of the front of a silver
// hi-fi player with a dark display window, drawn behind the sound preview's scrolling name.
#include <cstddef>

constexpr size_t RecPictureSize = 2176;
extern const unsigned char RecPicture[RecPictureSize];
