/*
 * Loads bitmap resources by name on first use and keeps the handles, which stay valid until Clear
 * deletes them.
 */
#include "viewing/pictures.h"

HMODULE ViewingPictureModule = nullptr;

HBITMAP PictureSet::Get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto at = pictures_.find(name);
    if (at != pictures_.end()) return at->second;
    HMODULE module = ViewingPictureModule ? ViewingPictureModule : GetModuleHandleA(nullptr);
    HBITMAP picture = static_cast<HBITMAP>(LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, 0));
    ++loads_;
    // A failed load is stored as null too, so a missing resource is looked up once.
    pictures_[name] = picture;
    return picture;
}

void PictureSet::Clear() {
    for (auto& [name, picture] : pictures_)
        if (picture) DeleteObject(picture);
    pictures_.clear();
    loads_ = 0;
}
