#pragma once
// The local files an outgoing HTML document shows or plays, and the base64 sizes the send
// progress estimates from. No window code: files are looked at with the C library.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The registered content type of a picture, sound or other media file by its extension
// ("image/gif" for a path without one); empty for any other file.
std::string MediaContentType(std::string_view path);

// The local media files named in double quotes after src=, src =, value=, background= or
// background = (any letter case), in document order, each once (letter case ignored). Values
// holding "http:", empty values, files that are not media (MediaContentType) and files for
// which `exists` is false are left out. `exists` empty: the file can be opened for reading.
std::vector<std::string> FindLocalFiles(std::string_view html,
                                        const std::function<bool(const std::string&)>& exists = {});

// The process-wide list of the last CollectLocalImages; file n (from 1) is LocalImageList[n-1].
extern std::vector<std::string> LocalImageList;
// Refills LocalImageList from the document; returns its count.
int CollectLocalImages(std::string_view html);

// The length of a file's base64 encoding in 76-character lines, each ended by CR LF; 0 when
// the file is missing.
int64_t GetBase64FileSize(const std::string& path);
int64_t Base64LinesSize(int64_t byteCount);

// The sum of GetBase64FileSize over a ";"-separated list of paths (items trimmed, empty items
// skipped); 0 when the trimmed list is empty or any item does not exist.
int64_t EncodedAttachmentsSize(std::string_view list);
