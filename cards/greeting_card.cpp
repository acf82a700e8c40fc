#include "cards/greeting_card.h"

#include <algorithm>
#include <cctype>

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "toolkit/message_box.h"

CardSettingsValues CardSettings;

namespace {

bool IsWorkingCardPath(const std::string& path) {
    constexpr std::string_view name = "om_gcard.ini";
    if (path.size() < name.size()) return false;
    std::string tail = path.substr(path.size() - name.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == name;
}

}  // namespace

bool ReadCardFile(const std::string& cardPath) {
    if (!FileExists(cardPath) && IsWorkingCardPath(cardPath)) WriteFileReplacing(cardPath, DefaultCardFileText());
    std::string text;
    if (!FileExists(cardPath) || !ReadWholeFile(cardPath, text)) return false;
    CardReadPlace place;
    place.CardFolder = CardFolderOf(cardPath);
    place.ProgramFolder = ProgramFolder;
    place.FileExists = [](const std::string& path) { return FileExists(path); };
    ReadCardText(text, place, CardSettings);
    return true;
}

bool ReadCardFile() { return ReadCardFile(AppPaths.GreetingCardPath); }

bool WriteCardFile(const std::string& cardPath) { return WriteFileReplacing(cardPath, WriteCardText(CardSettings)); }

bool WriteCardFile() { return WriteCardFile(AppPaths.GreetingCardPath); }

bool WriteCardPage(bool full) {
    WriteCardFile();
    CardPageRequest request;
    request.Full = full;
    request.FileExists = [](const std::string& path) { return FileExists(path); };
    CardPage page = BuildCardPage(CardSettings, request);
    for (const std::string& notice : page.Notices) ShowMessage(notice, MB_ICONINFORMATION, ProgramTitle, nullptr);
    return WriteFileReplacing(AppPaths.CardPagePath, page.Html);
}

bool WriteCardIntroPage() { return WriteFileReplacing(AppPaths.CardPagePath, CardIntroPage()); }
