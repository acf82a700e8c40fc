#pragma once
// Width and height of a picture from the first bytes of its file, by the type its name gives.
#include <istream>
#include <string>

// "png", "gif", "bmp" or "jpeg" from the end of a file name (".png", ".gif", ".bmp", ".jpg",
// ".jpe", ".jpeg", any letter case); "" for any other name.
std::string PictureTypeOf(const std::string& fileName);

// Reads the header of a picture of the given type; width and height as decimal texts, "0" when
// the header does not give them (a bitmap not beginning with "BM", a JPEG without a frame
// segment or a damaged one, another type). PNG gives the low 16 bits of its sizes; a top-down
// bitmap its negative height.
void ReadPictureSize(const std::string& type, std::istream& file, std::string& width, std::string& height);
