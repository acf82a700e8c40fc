#pragma once
// The text the preview window shows for a message, from the message's cleaned body. Pure text
// work; the preview window lists the attachments, runs CleanMessageBody (WholeMessage) on a
// fresh working copy, passes the result here and shows what comes back.
#include <string>
#include <string_view>

// `cleaned` (CleanMessageBody's result) without its leading blanks and line breaks and without
// what is left of a MIME part header (nothing at all when what follows it is encoded data),
// with the four-digit references that the clean-up leaves ("&#0145;") resolved, "=0D=0A" as a
// line break and a trailing multipart boundary cut off; then a line break and `tickerNote`.
std::string FinishPreviewText(std::string_view cleaned, std::string_view tickerNote);
