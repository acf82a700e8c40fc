#pragma once
// The program's calls into the controls of ctlpack.dll. The pad setters send to the dialog's
// control with that id when the id is above 0, else to the window given itself; each returns
// the control's answer.
#include <windows.h>
#include <string>

LRESULT SetRichPadText(HWND dlg, int id, const std::string& richText);
LRESULT SetRichPadFontName(HWND dlg, int id, const std::string& faceName);
// Sends the size in points x 10, rounded to a whole number (9.5 sends 95).
LRESULT SetRichPadFontSize(HWND dlg, int id, double points);
LRESULT SetRichPadOption(HWND dlg, int id, int option);
// Shows and selects the folder in a "BrowseForFolder" control; 0 when there is no control.
LRESULT SetFolderBrowserPath(HWND control, const std::string& path);
// Makes a "BrowseForFolder" control show only that folder and the folders below it ("" for the
// drives); 0 when there is no control or no such folder.
LRESULT SetFolderBrowserRoot(HWND control, const std::string& folder);
