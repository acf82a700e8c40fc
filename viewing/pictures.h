#pragma once
// The bitmap resources a viewing window shows, each loaded once for the window that holds the
// set and freed with it.
#include <windows.h>
#include <map>
#include <string>

// The module whose bitmap resources the viewing windows show; the program's own when null.
extern HMODULE ViewingPictureModule;

class PictureSet {
public:
    PictureSet() = default;
    PictureSet(const PictureSet&) = delete;
    PictureSet& operator=(const PictureSet&) = delete;
    ~PictureSet() { Clear(); }
    // The named bitmap, loaded at its first use; null when there is no such resource.
    HBITMAP Get(const std::string& name);
    // How many pictures were loaded from the resources since the set was made or cleared.
    int Loads() const { return loads_; }
    void Clear();

private:
    std::map<std::string, HBITMAP> pictures_;
    int loads_ = 0;
};
