/*
 * Puts a message's text into the preview window's rich edit control and reads it back for replies,
 * views and commands. BuildPreviewText has the plain text made from CurrentMessage and hands it to
 * SetPreviewText, which streams it in, clears the control's modify flag and keeps a copy in the
 * window's state. PreviewText relies on that pair: while the flag is clear it returns the copy.
 * The window is found through Viewing.PreviewWindow, so that must be set before the functions
 * without a window argument can do anything.
 */
#include "viewing/preview_text_area.h"

#include <richedit.h>

#include "base/paths.h"
#include "base/settings.h"
#include "decode/preview_text.h"
#include "mailbox/attachment_warning.h"
#include "mailbox/current_message.h"
#include "toolkit/dialog.h"
#include "toolkit/message_box.h"
#include "viewing/preview_state.h"

namespace {

PreviewWindowState* State() { return WindowState<PreviewWindowState>(Viewing.PreviewWindow); }

HWND TextArea() { return GetDlgItem(Viewing.PreviewWindow, PreviewId::Text); }

// The control calls this repeatedly until it gets 0 bytes. The cookie holds the text and the
// offset reached: 10000 bytes asked for in blocks of 4096 go out as 4096, 4096, 1808 and then 0.
DWORD CALLBACK StreamTextIn(DWORD_PTR cookie, LPBYTE buffer, LONG want, LONG* got) {
    auto* source = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
    const size_t left = source->first->size() - source->second;
    const size_t n = left < static_cast<size_t>(want) ? left : static_cast<size_t>(want);
    memcpy(buffer, source->first->data() + source->second, n);
    source->second += n;
    *got = static_cast<LONG>(n);
    return 0;
}

// Plain text only: a message that begins "{\rtf" is shown as written, never read as rich text.
// The control holds at most kViewerTextLimit characters: no more is handed to it.
void StreamPlainText(HWND area, const std::string& text) {
    const std::string* shown = &text;
    // Filled only for a text over the limit, so that others are streamed without a copy. It must
    // live as long as the stream, which runs to its end within SendMessage.
    std::string cut;
    if (text.size() > static_cast<size_t>(kViewerTextLimit)) {
        cut = text.substr(0, kViewerTextLimit);
        shown = &cut;
    }
    std::pair<const std::string*, size_t> source{shown, 0};
    EDITSTREAM es{};
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    es.pfnCallback = StreamTextIn;
    SendMessageA(area, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&es));
}

void FillAttachmentList(HWND dlg) {
    HWND list = GetDlgItem(dlg, PreviewId::Attachments);
    // The list is emptied first because a rebuild fills the same window again.
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& line : AttachmentListing.AttachmentList)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

}  // namespace

void BuildPreviewText(HWND dlg) {
    ListOptions listing;
    listing.AttachedFolder = ProgramFolder + "OM_Data\\Attached";
    listing.ui.risk = WindowRiskWarningUi(dlg);
    // Takes back an Up or Down already noted in the outcome, for the preview and the browser view
    // alike. The state is looked up at the time of the call, and a window without one is left
    // alone.
    listing.ui.risk.clearUpDownRequests = [dlg] {
        PreviewWindowState* state = WindowState<PreviewWindowState>(dlg);
        if (!state) return;
        state->outcome.PreviewUp = state->outcome.PreviewDown = 0;
        state->outcome.BrowserUp = state->outcome.BrowserDown = 0;
    };
    listing.ui.notice = [](const std::string& text) { ShowMessage(text, 0x40, ProgramTitle, MainWindow); };
    auto askTracking = [dlg](const std::string& question) {
        return ShowMessage(question, MB_YESNO, ProgramTitle, dlg) == IDYES;
    };
    PlainTextPreview preview =
        BuildPlainTextPreview(CurrentMessage.RawText, CurrentMessage.WorkingCopy, listing, askTracking);
    FillAttachmentList(dlg);
    // On failure preview.text is the error to tell, and the text area keeps what it had. The
    // attachment list has been refreshed by then in either case.
    if (!preview.ok) {
        ShowMessage(preview.text, PreviewErrorFlags, PreviewErrorCaption, nullptr);
        return;
    }
    SetPreviewText(preview.text);
}

// Delete, Reply and the two directions are overwritten, zeros included, so an older answer doesn't
// linger. The forward and save flags are only ever raised here, and an earlier 1 survives a view
// that did neither.
void TakeBrowserViewOutcome(HWND window, const ViewerOutcome& view) {
    PreviewWindowState* state = WindowState<PreviewWindowState>(window);
    if (!state) return;
    state->outcome.Delete = view.Delete;
    state->outcome.Reply = view.Reply;
    state->outcome.BrowserUp = view.BrowserUp;
    state->outcome.BrowserDown = view.BrowserDown;
    if (view.ForwardRequest) state->request->ForwardRequest = 1;
    if (view.SaveFolderChosen) state->outcome.SaveFolderChosen = 1;
}

std::string PreviewText() {
    HWND area = TextArea();
    if (!area) return "";
    // Unless the user changed it, the text is the one last put there (a long text is slow to read back).
    PreviewWindowState* state = State();
    if (state && !SendMessageA(area, EM_GETMODIFY, 0, 0)) return state->shownText;
    const int length = GetWindowTextLengthA(area);
    // One byte more than the length, for the terminator that GetWindowTextA writes; the resize
    // then drops it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(area, text.data(), length + 1)));
    const size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

void SetPreviewText(const std::string& text) {
    HWND area = TextArea();
    if (!area) return;
    StreamPlainText(area, TextAreaText(text));
    // Must follow the streaming: from here a set flag means an edit by the user, which makes
    // PreviewText read the control instead of shownText.
    SendMessageA(area, EM_SETMODIFY, FALSE, 0);
    PreviewWindowState* state = State();
    if (!state) return;
    state->shownText = text.substr(0, kViewerTextLimit);
    const size_t end = state->shownText.find_last_not_of(' ');
    state->shownText.resize(end == std::string::npos ? 0 : end + 1);
}

void FocusPreviewText() {
    if (HWND area = TextArea()) SetFocus(area);
}

void PutViewerText(HWND area, const std::string& text) { StreamPlainText(area, TextAreaText(text)); }

void RebuildPreviewText() {
    if (Viewing.PreviewWindow) BuildPreviewText(Viewing.PreviewWindow);
}

PreviewRequest* OpenPreviewRequest() {
    PreviewWindowState* state = State();
    return state ? state->request : nullptr;
}

void ClosePreviewWindow() {
    if (Viewing.PreviewWindow) EndDialog(Viewing.PreviewWindow, 0);
}

void FillReplyQuoteText() {
    std::string text = PreviewText();
    // The 12 is the length of the note's opening. The search hits the last four underscores of the
    // rule, so a longer rule goes too; found at 100, it has 106 characters erased. Without a rule
    // the text stays whole.
    if (text.compare(0, 12, "*** OM Note:") == 0) {
        const size_t rule = text.find("____\r\n");
        if (rule != std::string::npos) text.erase(0, rule + 6);
    }
    Viewing.ReplyQuoteText = text;
}

void ApplyPreviewFonts() {
    HWND dlg = Viewing.PreviewWindow;
    if (!dlg) return;
    HFONT header = CreateHeaderFont(), text = CreateViewFont();
    SendDlgItemMessageA(dlg, PreviewId::Header, WM_SETFONT, reinterpret_cast<WPARAM>(header), TRUE);
    SendDlgItemMessageA(dlg, PreviewId::Text, WM_SETFONT, reinterpret_cast<WPARAM>(text), TRUE);
    PreviewWindowState* state = State();
    // The old fonts go only after the controls have been given the new ones, since a control draws
    // with the handle it was given. On the first call both are null.
    if (state->headerFont) DeleteObject(state->headerFont);
    if (state->textFont) DeleteObject(state->textFont);
    state->headerFont = header;
    state->textFont = text;
}

namespace {
HFONT CreateFontOfPoints(int points) {
    LOGFONTA lf{};
    lf.lfHeight = FontHeightForPoints(points, ScreenPixelsPerInch());
    lf.lfWeight = Settings.View.Bold ? 800 : 0;
    lf.lfItalic = Settings.View.Italic ? 1 : 0;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    // Copies at most LF_FACESIZE - 1 characters and ends the name with a zero, so a long face name
    // from the settings is cut.
    lstrcpynA(lf.lfFaceName, Settings.View.Face.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&lf);
}
}  // namespace

// An unset or negative size falls back to 10 points.
HFONT CreateViewFont() { return CreateFontOfPoints(Settings.View.Size > 0 ? Settings.View.Size : 10); }
HFONT CreateHeaderFont() { return CreateFontOfPoints(8); }

void NoteComposeAnswered(HWND window, int answered) {
    PreviewWindowState* state = WindowState<PreviewWindowState>(window);
    if (state && answered) state->outcome.AnsweredFlag = 1;
}
