#pragma once
// Picture sizes read from file headers, and the built-in logo picture.
#include <windows.h>
#include <cstdint>
#include <string>

// Width and height of a PNG, GIF, BMP or JPEG file as decimal texts ("0" when the header does not
// give them) and the file's size in bytes. A missing file is reported ("File ... not found...")
// and the caller's path emptied; width and height are then "0" and the size 0.
void GetPictureSize(std::string& path, std::string& width, std::string& height, int64_t& fileSize);
// Width and height of the picture at the path as GetPictureSize gives them, without a message: a
// name of no picture type is not opened ("0" and "0"); false when a picture cannot be opened.
bool MeasurePicture(const std::string& path, std::string& width, std::string& height);

// Writes the logo afresh over LogoPicturePath (omlogo.jpg), so the message builder always finds it.
void WriteLogoPicture();

constexpr size_t LogoPictureSize = 685;
extern const unsigned char LogoPicture[LogoPictureSize];
