/*
 * Keeps the current card in the global CardSettings and moves it between the card file, the page
 * builder and the disk. Reading fills it from a file; writing a page first saves the card, then
 * builds the page and shows a message for each file left out. The versions without a path use the
 * working card's path from AppPaths.
 */
#include "cards/greeting_card.h"

#include "base/files.h"
#include "base/paths.h"
#include "base/safe_write.h"
#include "text/text_util.h"
#include "toolkit/message_box.h"

CardSettingsValues CardSettings;

namespace {

bool IsWorkingCardPath(const std::string& path) { return ansi::EndsWithNoCase(path, "om_gcard.ini"); }

// The card file keeps the shared scroll-bar colours: reading sets them, writing takes them.
void TakeSharedScrollbarColors() {
    CardSettings.Scrollbar = TextboxScrollbarColors;
}

}  // namespace

bool ReadCardFile(const std::string& cardPath) {
    // Only the working card is created with default text when missing; any other missing file
    // makes the read fail with CardSettings unchanged.
    if (!FileExists(cardPath) && IsWorkingCardPath(cardPath)) WriteFileReplacing(cardPath, DefaultCardFileText());
    std::string text;
    if (!FileExists(cardPath) || !ReadWholeFile(cardPath, text)) return false;
    CardReadPlace place;
    place.CardFolder = CardFolderOf(cardPath);
    place.ProgramFolder = ProgramFolder;
    place.FileExists = [](const std::string& path) { return FileExists(path); };
    ReadCardText(text, place, CardSettings);
    // The cast limits the assignment to the ScrollbarPartColors part of the shared object.
    static_cast<ScrollbarPartColors&>(TextboxScrollbarColors) = CardSettings.Scrollbar;
    return true;
}

bool ReadCardFile() { return ReadCardFile(AppPaths.GreetingCardPath); }

bool WriteCardFile(const std::string& cardPath) {
    TakeSharedScrollbarColors();
    return WriteFileReplacing(cardPath, WriteCardText(CardSettings));
}

bool WriteCardFile() { return WriteCardFile(AppPaths.GreetingCardPath); }

bool WriteCardPage(bool full) {
    const bool cardWritten = WriteCardFile();  // takes the shared colours for the page too
    CardPageRequest request;
    request.Full = full;
    request.FileExists = [](const std::string& path) { return FileExists(path); };
    CardPage page = BuildCardPage(CardSettings, request);
    for (const std::string& notice : page.Notices) ShowMessage(notice, MB_ICONINFORMATION, ProgramTitle, nullptr);
    const bool pageWritten = WriteFileReplacing(AppPaths.CardPagePath, page.Html);
    // A failed card write does not stop the page from being written, but the result is true only
    // when both succeeded.
    return cardWritten && pageWritten;
}

bool WriteCardIntroPage() { return WriteFileReplacing(AppPaths.CardPagePath, CardIntroPage()); }
