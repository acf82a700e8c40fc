// Body clean-up and the preview text on arbitrary text: every route, both answers to the
// tracking question.
#include <cstddef>
#include <cstdint>
#include <string>

#include "decode/body_cleanup.h"
#include "decode/preview_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] & 1;
    const bool answerYes = (data[0] & 2) != 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string raw = text;
    BodyCleanHooks hooks;
    hooks.rawMessage = &raw;
    hooks.askDisableTracking = [&](const std::string&) { return answerYes; };
    std::string working = text;
    CleanedBody cleaned = CleanMessageBody(working, mode, hooks);
    FinishPreviewText(cleaned.text, cleaned.TickerNote);

    StripMarkupBlocks(text);
    // The finished text never holds the mark character.
    if (FinishPlainText(text).find(MarkChar) != std::string::npos) __builtin_trap();
    std::string pattern = "\r\nmessage-id:";
    RemoveLinesContaining(text, pattern);
    return 0;
}
