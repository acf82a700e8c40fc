#pragma once
// The text the preview window shows for the current message. Pure text work: the window passes
// in what the listing and the clean-up may show on screen, and shows what comes back.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "decode/mime.h"

// 1 while the preview text or the HTML view page is built, or a preview command hands the
// message to another program; the preview window's guarded commands do nothing meanwhile.
extern int PreviewBusy;

// The preview text of the current message without the blanks that pad the text area; written
// only by BuildPlainTextPreview, read by the reply preparation.
extern std::string PlainMessageText;

// `cleaned` (CleanMessageBody's result) without its leading blanks and line breaks and without
// what is left of a MIME part header (nothing at all when what follows it is encoded data),
// with the four-digit references that the clean-up leaves ("&#0145;") resolved, "=0D=0A" as a
// line break and a trailing multipart boundary cut off; then a line break and `tickerNote`.
std::string FinishPreviewText(std::string_view cleaned, std::string_view tickerNote);

// "&#" with four digits and ";" as one character: codes up to 255 as they are, larger ones as
// their Windows-1252 stand-in; other references stay as written.
std::string ResolveFourDigitReferences(std::string_view text);

struct PlainTextPreview {
    bool ok = false;
    // ok: the text for the preview's text area (before its padding); otherwise the description
    // of the failure, for ShowMessage with PreviewErrorCaption and PreviewErrorFlags, no owner.
    std::string text;
    std::string TickerNote;  // the clean-up's, already at the end of `text`
};

constexpr const char* PreviewErrorCaption = "ERROR";
constexpr unsigned PreviewErrorFlags = 64;

// Lists the attachments of the message being viewed (its raw text and working copy: the viewers
// pass CurrentMessage's) into AttachmentList, warning through `listing.ui`, cleans a fresh
// working copy of it as a WholeMessage, asking `askDisableTracking` about a tracking script (a
// Yes takes the script out of the raw text too), and finishes the text with the clean-up's
// TickerNote. Both work on the message after the status line that message files of earlier
// versions begin with. On success PlainMessageText becomes the text. Clears RiskWarningShown
// first; PreviewBusy is 1 during the run and 0 on every way out. Never throws.
PlainTextPreview BuildPlainTextPreview(std::string& rawText, std::string& workingCopy, const ListOptions& listing,
                                       const std::function<bool(const std::string& question)>& askDisableTracking);

// The viewers' text areas hold the text followed by this many blanks; readers of a text area
// drop trailing blanks first.
constexpr size_t TextAreaPadding = 6000;
std::string TextAreaText(std::string_view text);
