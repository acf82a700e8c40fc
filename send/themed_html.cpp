/*
 * Turns a message's text and the current theme into an HTML page and writes it to the path it is
 * given. BuildThemedHtml works in two stages: it first rewrites the text, then assembles the page
 * around it, adding just the outer tags the text lacks. A text with its own body takes a short
 * route that leaves out the theme's sounds, smileys, quote boxes and closing lines. The helpers
 * above it translate the shared CurrentTheme, OutgoingMessage and AppPaths into the inputs of the
 * page builders. Some steps also write to shared state, so a build can change the theme's loop
 * counts.
 */
#include "send/themed_html.h"

#include <optional>
#include <vector>

#include "base/files.h"
#include "base/paths.h"
#include "base/picture_size.h"
#include "base/record_line.h"
#include "base/safe_write.h"
#include "base/settings.h"
#include "text/text_util.h"
#include "decode/link_runs.h"
#include "decode/local_files.h"
#include "decode/outgoing_html.h"
#include "mailbox/current_message.h"
#include "send/closing_lines.h"
#include "send/full_screen.h"
#include "send/page_movement.h"
#include "send/quote_boxes.h"
#include "send/smiley_pictures.h"
#include "send/smileys.h"
#include "send/editor_markup.h"
#include "send/outbox_envelope.h"
#include "send/outgoing_message.h"
#include "send/page_style.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"
#include "toolkit/color_text.h"
#include "toolkit/message_box.h"


namespace {

// A theme path names a file when it holds a "."; an empty or folder path names none.
bool NamesFile(const std::string& path) { return path.find('.') != std::string::npos; }

// The first theme file that is named but missing, with its message; nothing when all are there.
std::optional<std::string> MissingThemeFile(const std::vector<std::pair<std::string, const char*>>& files) {
    // The list order decides which message the user gets: with two files missing, the earlier
    // entry is named.
    for (const auto& [path, message] : files)
        if (NamesFile(path) && !FileExists(path)) return std::string(message) + "\r\n" + path;
    return std::nullopt;
}

// A stationery picture that is missing is dropped here without a word. That matters for a text
// with its own body, which skips the missing-file check but can still get this style in its head.
PageStyle CurrentPageStyle() {
    const CurrentThemeFields& t = CurrentTheme;
    PageStyle s;
    s.backGroundColor = static_cast<int>(t.BackGroundColor);
    s.color = static_cast<int>(t.Color);
    s.stationery = NamesFile(t.YourStationery) && FileExists(t.YourStationery) ? t.YourStationery : "";
    s.placement = t.YourPlacement;
    s.percentLeft = t.YourPercentLeft;
    s.percentTop = t.YourPercentTop;
    s.fixed = t.YourFixed;
    s.marginLeft = t.MarginLeft;
    s.marginRight = t.MarginRight;
    s.marginTop = t.MarginTop;
    s.face = t.Face;
    s.size = t.Size;
    s.bold = t.Bold != 0;
    s.italic = t.Italic != 0;
    s.viewScrollBar = t.ViewScrollBar;
    s.borderColor = static_cast<int>(t.BorderColor);
    s.borderWidth = t.BorderWidth;
    s.scrollbar = ThemeScrollbarColors;
    s.generator = ProgramTitle;
    return s;
}

// The background sounds; loop counts the browser would not play are corrected in the theme.
std::vector<std::string> BackgroundSounds() {
    std::vector<std::string> lines;
    CurrentThemeFields& t = CurrentTheme;
    if (NamesFile(t.YourMidi) && FileExists(t.YourMidi)) {
        // Only 0 is replaced here, so a count of -1 passes through unchanged; the WAV test below
        // turns -1 into 1 as well. Both corrections stay in CurrentTheme after the build.
        if (RecordNumber(t.YourMIDIloop) == 0) t.YourMIDIloop = "1";
        lines.push_back(BackgroundSoundLine(t.YourMidi, RecordNumber(t.YourMIDIloop)));
    }
    if (NamesFile(t.YourWAV) && FileExists(t.YourWAV)) {
        if (RecordNumber(t.YourWAVloop) < 1) t.YourWAVloop = "1";
        lines.push_back(BackgroundSoundLine(t.YourWAV, RecordNumber(t.YourWAVloop)));
    }
    return lines;
}

QuoteBoxStyle QuotedStyle() {
    const CurrentThemeFields& t = CurrentTheme;
    QuoteBoxStyle s;
    s.face = t.QuotedFace;
    s.size = t.QuotedSize;
    s.color = ColorToHex(t.QuotedColor);
    s.backGroundColor = ColorToHex(t.QuotedBackGroundColor);
    s.bold = t.QuotedBold != 0;
    s.italic = t.QuotedItalic != 0;
    s.border = static_cast<int>(RecordNumber(t.QuotedBorder));
    // Only a flag: the path of the picture reaches the page through TableBackgroundPictures.
    s.picture = NamesFile(t.QuotedStationery) && FileExists(t.QuotedStationery);
    return s;
}

// The closing lines; the logo is written afresh whenever the advertisement line is made.
std::string MessageClosingLines(bool simpleBoxes, std::string* tagLine) {
    const CurrentThemeFields& t = CurrentTheme;
    ClosingLinesInput in;
    in.mailToPicture = t.MailToPicture;
    in.mailToPosition = t.MailToPosition;
    in.yourAddress = OutgoingMessage.YourAddress;
    in.homePage = t.YourHomePage;
    in.simpleQuoteBoxes = simpleBoxes;
    in.noAdLine = t.NoAdLine != 0;
    in.pushAdDown = t.PushAdDown == 1;
    in.color = ColorToHex(t.Color);
    in.themeName = CurrentThemeName;
    in.logoPath = AppPaths.LogoPicturePath;
    in.programTitle = ProgramTitle;
    if (!in.noAdLine) WriteLogoPicture();
    std::string none;
    // ClosingLines needs a string to work with, so a caller without a tagLine gets a local one
    // that is dropped on return.
    return ClosingLines(in, tagLine ? *tagLine : none);
}

// How the stationery drifts; its size is read only when it moves.
BackgroundMovement CurrentMovement() {
    const CurrentThemeFields& t = CurrentTheme;
    BackgroundMovement m;
    m.moveHorizontal = t.MoveHorizontal;
    m.moveVertical = t.MoveVertical;
    m.stationery = NamesFile(t.YourStationery) && FileExists(t.YourStationery);
    m.percentLeft = RecordNumber(t.YourPercentLeft);
    m.percentTop = RecordNumber(t.YourPercentTop);
    // The picture is opened only when it has to move; otherwise width and height keep the defaults
    // of BackgroundMovement.
    if (m.Moves()) {
        std::string path = t.YourStationery, width, height;
        int64_t size = 0;
        GetPictureSize(path, width, height, size);
        m.width = RecordNumber(width);
        m.height = RecordNumber(height);
    }
    return m;
}

// The fields are matched by position, so their order must follow the structure that
// OutboxEnvelopeLines takes.
std::vector<std::string> EnvelopeLines() {
    const OutgoingMessageRecord& m = OutgoingMessage;
    return OutboxEnvelopeLines({m.ReplyTo, m.ToName, m.ToNick, m.ToAddress, m.YourName, m.InReplyTo, m.YourAddress,
                                m.Subject, m.YourSMTPServer, m.Attachments});
}

// Lines split at CR; each written with CR LF, through the link maker when asked.
void AppendLines(std::string& page, const std::string& text, bool links) {
    // "a\r\rb" becomes three lines, the middle one blank, while "a\r" gives one line with no blank
    // after it. An empty text adds nothing. A line feed is not a separator here, so callers reduce
    // CR LF to CR first.
    size_t start = 0;
    while (start < text.size()) {
        size_t cr = text.find('\r', start);
        const size_t end = cr == std::string::npos ? text.size() : cr;
        const std::string line = text.substr(start, end - start);
        page += (links ? LinkifyTextRun(line, 0) : line) + "\r\n";
        start = cr == std::string::npos ? text.size() : cr + 1;
    }
}

}  // namespace

// Returns 1 once the file is written, and 0, after telling the user, when a theme file is missing
// or the writing fails. The mode is only compared: it decides on the envelope lines and on
// CurrentFilePath.
int BuildThemedHtml(int& mode, const std::string& outputPath, const std::string& text, HWND owner, bool asPage,
                    std::string* tagLine) {
    std::string work = NormalizeBreakTags(text);
    const DocumentKind kind = DocumentKindOf(work, asPage);
    CurrentThemeFields& t = CurrentTheme;

    bool fullScreen = false, richQuoteButton = false, simpleBoxes = false;
    std::string fullScreenBlock;
    TableBackgrounds tables;
    if (kind.bodyPair) {
        work = ReworkTextRegion(work);
    } else {
        // The theme name is compared without regard to case. The pictures are written before
        // ApplySmileys puts their paths into the text.
        if (ansi::Upper(CurrentThemeName) != "PLAIN TEXT")
            RunOutsideCodeBlock(work, [](std::string& t) {
                WriteMissingSmileyImages();
                ApplySmileys(t, AppPaths.SmileyPicturePaths);
            });
        // RestoreQuoteTags undoes this just before the text is added to the page; the steps
        // between must cope with the protected form.
        ProtectQuoteTags(work);
        work = JoinQuoteLineBreak(work);
        std::vector<std::string> scriptMessages;
        const IncludeResult include = IncludeThemeScript(work, t.YourThemeScriptFile, [&](const std::string& path) {
            return FileExists(path) ? std::optional<std::string>(CheckReferencedFiles(path, &scriptMessages))
                                    : std::nullopt;
        });
        // Messages are collected during the include and shown only after it has finished.
        for (const std::string& message : scriptMessages) ShowMessage(message, 64, ProgramTitle, owner);
        // The search covers the whole text, so a script the writer typed counts as much as the
        // theme's. Simple boxes then rule out the full-screen view below and are reported to the
        // closing lines.
        if (include != IncludeResult::LeftAsText && ansi::Lower(work).find("<script") != std::string::npos)
            simpleBoxes = MakeSimpleQuoteBoxes(work, QuotedStyle());
        work = SpaceSentences(work);
        if (!simpleBoxes) fullScreen = TakeFullScreenBlock(work, fullScreenBlock);
        // Checked before the page is built, so a return here leaves an existing output file
        // untouched.
        if (auto missing = MissingThemeFile({{t.YourStationery, "Stationery File does not exist..."},
                                             {t.YourMidi, "Music File does not exist..."},
                                             {t.YourWAV, "Sound File does not exist..."},
                                             {t.MailToPicture, "Mail-To: Picture File does not exist..."}})) {
            ShowMessage(*missing, 32, ProgramTitle, owner);
            return 0;
        }
        work = CodeBlocksToTextAreas(work);
        // Depends on the theme alone: a missing quote picture stops the build even when the text
        // quotes nothing.
        if (auto missing = MissingThemeFile({{t.QuotedStationery, "[QUOTE] Background Image does not exist..."}})) {
            ShowMessage(*missing, 32, ProgramTitle, owner);
            return 0;
        }
        const std::string quoted = NamesFile(t.QuotedStationery) ? t.QuotedStationery : "";
        tables = TableBackgroundPictures(work, fullScreenBlock, quoted,
                                         [](const std::string& path) { return FileExists(path); });
    }

    std::string page;
    // The envelope goes in front of the opening html tag, and only in a file for the outbox.
    if (mode == BuildOutboxFile)
        for (const std::string& line : EnvelopeLines()) page += line + "\r\n";
    if (!kind.htmlPair) page += "<html>\r\n";
    // Must come before FullScreenLookOf, which reads the same settings.
    if (fullScreen) FillFullScreenDefaults(Settings.FullScreen);
    const FullScreenLook look = FullScreenLookOf(Settings.FullScreen);
    if (!kind.headPair) {
        // A complete page has no view of its own; the theme decides whether its head gets one.
        const bool popupHead = kind.bodyPair ? t.FullScreenFlag != 0 : fullScreen;
        for (const std::string& line :
             PageHeadLines(CurrentPageStyle(), popupHead ? FullScreenHeadLines() : std::vector<std::string>{}))
            page += line + "\r\n";
    }
    if (!kind.bodyPair) {
        page += BodyStartLine(CurrentPageStyle()) + "\r\n";
        for (const std::string& line : BackgroundSounds()) page += line + "\r\n";
        if (fullScreen) page += FullScreenOpening(look);
        // Runs before the closing lines and hidden pictures are appended, so they are not escaped.
        // The full-screen block was taken out of the text earlier and is therefore escaped on its
        // own below.
        work = EscapeBlocksForEditing(work);
        richQuoteButton = MakeRichQuoteBox(work, QuotedStyle(), !fullScreen);
        // Makes the closing lines start on a new line: "Hi" becomes "Hi\r\n". The size test comes
        // first because size() - 2 would wrap round for a shorter text.
        if (work.size() < 2 || work.compare(work.size() - 2, 2, "\r\n") != 0) work += "\r\n";
        work += MessageClosingLines(simpleBoxes, tagLine);
        work += HiddenTablePictures(tables);
        if (fullScreen) work += FullScreenClosing(EscapeBlocksForEditing(fullScreenBlock));
    } else {
        CollectLocalImages(work);
    }
    // AppendLines splits at CR alone; without this step each line feed would end up at the start
    // of the following line.
    work = ansi::ReplaceAll(RestoreQuoteTags(work), "\r\n", "\r");
    // Addresses become links only in a text that brought neither html nor body tags.
    AppendLines(page, work, !kind.htmlPair && !kind.bodyPair);
    if (!kind.bodyPair) {
        // Computed once for both scripts, so the picture is measured a single time.
        const BackgroundMovement movement = CurrentMovement();
        if (fullScreen)
            AppendLines(page, ansi::ReplaceAll(FullScreenScript(look, fullScreenBlock, tables, movement), "\r\n", "\r"),
                        !kind.htmlPair);
        AppendLines(page, ansi::ReplaceAll(PageMovementScript(movement, tables), "\r\n", "\r"), false);
    }
    if (!kind.htmlPair) {
        if (richQuoteButton)
            for (const std::string& line : QuoteToggleScript()) page += line + "\r\n";
        if (!kind.bodyPair) page += "</body>\r\n";
        page += "</html>\r\n";
    }

    // On failure CurrentFilePath is left alone and still names the earlier page.
    if (!WriteFileReplacing(outputPath, page)) {
        ShowMessage("Error:  " + std::to_string(GetLastError()), MB_OK, ProgramTitle, owner);
        return 0;
    }
    if (mode == BuildPreview || mode == BuildThemeSample) {
        MSG message;
        // Handles at most one waiting message. PM_REMOVE takes a WM_QUIT out of the queue, so it
        // is posted again with its exit code; otherwise the program's main loop would never see
        // it. The page is already written, so the result is still 1.
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                CurrentFilePath = outputPath;
                return 1;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Set after the dispatch, so a handler running inside it still sees the earlier path.
        // Modes other than preview and theme sample do not change it.
        CurrentFilePath = outputPath;
    }
    return 1;
}
