#pragma once
// The themed HTML builder: the composed text (the editor's markup, or a complete page) and the
// theme in use become one self-contained page written to a file.
#include <windows.h>
#include <string>

// What the page is built for.
enum HtmlBuildModeValue {
    BuildPreview = 1,       // the browser preview; CurrentFilePath follows the file
    BuildThemeSample = 2,   // a theme's sample page
    BuildOutboxFile = 3,    // an outbox message: the envelope lines come first
    BuildSendNow = 4,       // the HTML part of a message sent now
    BuildDefaultMailer = 6  // the page handed to the default mail program
};

// Builds the page of `text` in CurrentTheme and writes it to `outputPath`, replacing the file
// only when the page is whole; `asPage` (a forward editing the received message's own page)
// makes the text count as a complete page; `tagLine` (the message's tag line, may be null) is
// left as the page shows it. 1 when written; 0 when a file the theme names is missing (told
// in a box owned by `owner`, nothing written) or the file cannot be written. The compose window
// saves its working theme before it builds.
int BuildThemedHtml(int& mode, const std::string& outputPath, const std::string& text, HWND owner,
                    bool asPage = false, std::string* tagLine = nullptr);
