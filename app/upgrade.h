#pragma once
#include <string>

// Runs once at every start-up, after the data folders and fixed paths exist and before the
// settings and accounts are read: moves the account and settings files that earlier versions
// kept in the Windows folder into the program folder, converts older account and address book
// formats, fixes the photo names of the address book, then upgrades the theme files.
// Sets AccountFilePath and SettingsFilePath, always to files in the program folder.
// A file error stops the upgrade with an "ERROR" message; the theme upgrade still runs.
void UpgradeDataFiles();

// The conversions of single records of earlier formats, as whole records of the current ones.
// Old 260-byte (om-srv40.dat) and 196-byte (om-servr.dat) account records into 266 bytes.
std::string ConvertAccountRecord260(const std::string& old);
std::string ConvertAccountRecord196(const std::string& old);
// An old 640-byte address record (om-book.dat) into 768 bytes.
std::string ConvertAddressRecord640(const std::string& old);
