// libFuzzer target: every header field function on one message text.
#include "decode/header_fields.h"
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Bytes from 0x80 up pass, because the unsigned loop variable keeps them from comparing as
// negative. With `del` false, 0x7F passes too.
bool NoControls(const std::string& s, bool del = true) {
    for (unsigned char c : s)
        if (c < 0x20 || (del && c == 0x7F)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string message(reinterpret_cast<const char*>(data), size);
    std::string block(MessageHeaderBlock(message));
    Check(block.size() <= message.size());

    ReplyAddress reply = GetReplyAddress(message);
    Check(NoControls(reply.text));
    // One direction only: the flag demands an empty text, but an empty text without the flag is
    // accepted.
    Check(!reply.NoAddressFound || reply.text.empty());
    std::string subject = GetMessageSubject(message);
    Check(NoControls(subject));
    Check(subject.find('\xFF') == std::string::npos);
    GetAddresseeName(message);
    GetListPostAddress(message);
    GetMessageId(message);
    GetSenderAddress(message);
    GetFromField(message);
    std::string priority = GetMessagePriority(message);
    // "3" is not an accepted result.
    Check(priority == "1" || priority == "2" || priority == "4" || priority == "5" || priority == "Z");

    MessageDate messageDate = GetMessageDate(message);
    std::string& date = messageDate.text;
    Check(NoControls(date));
    Check(messageDate.MessageTimeZone.size() == 5);
    std::string day, month, year, time;
    // The first byte doubles as the offset: 0 gives -1920, 128 gives 0 and 255 gives 1905, in
    // steps of 15. Empty input has no byte to read and takes 0.
    int offset = size ? (static_cast<int>(data[0]) - 128) * 15 : 0;
    SplitDateForSorting(date, messageDate.MessageTimeZone, day, month, year, time, offset);
    Check(date.size() >= 17 && day.size() == 2 && month.size() == 2 && year.size() == 4 && time.size() == 5);

    std::string text = message;
    DecodeHexEscapes(text);
    // Starts again from the raw message, so the file name does not depend on what DecodeHexEscapes
    // left in `text`.
    text = message;
    std::string safe = MakeSafeFileName(text);
    // Dots are banned, so the name carries no extension. Unlike the subject name below, it may
    // hold "!", "#", "," and 0x7F.
    Check(safe.size() <= 40 && safe.find_first_of("*/:?\\$%&';.|<>\"") == std::string::npos && NoControls(safe, false));
    text = subject;
    safe = MakeSafeSubjectName(text);
    Check(safe.size() <= 40 && safe.find_first_of("*/:?\\!#$%&';.,|<>\"") == std::string::npos && NoControls(safe));
    return 0;
}
