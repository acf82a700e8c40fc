#pragma once
// A picture box: a child window that shows one picture file, loaded with the system's picture
// loader (BMP, JPEG, GIF, ICO, WMF) and drawn from its top-left corner at its own size, so a
// larger picture is cut at the box's edges. Where a picture cannot be loaded the box is empty.
#include <windows.h>
#include <ocidl.h>
#include <string>

// The window class, registered on first use; for control tables that build the box themselves.
const char* PictureBoxClass();
// Adds a picture box to a dialog (positions in the dialog's own units, see AddControl).
HWND AddPictureBox(HWND dlg, int id, int x, int y, int w, int h, DWORD exStyle = WS_EX_STATICEDGE);
// Shows the picture of the file in the box; "" empties it. False (and an empty box) when the file
// cannot be read or is no picture the loader knows.
bool SetPictureBoxFile(HWND box, const std::string& path);
// The file the box was last given ("" when empty or when loading failed).
std::string PictureBoxFile(HWND box);
// The picture's size in pixels; {0, 0} when the box is empty.
SIZE PictureBoxPictureSize(HWND box);

// The picture of the file through the same loader, with its size in screen pixels; null when the
// file cannot be read or is no picture the loader knows. The caller releases it.
IPicture* LoadPictureFile(const std::string& path, SIZE& pixels);
