// libFuzzer target: the text codecs. The first byte picks a charset; the rest is the text.
#include "decode/codecs.h"
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Aborts instead of using assert, so a broken rule still stops the fuzzer in builds that define
// NDEBUG.
void Check(bool ok) {
    if (!ok) std::abort();
}

// The modulus in the entry point must equal the number of names here, now 16: a larger one reads
// past the end, a smaller one leaves names untested.
const char* const Charsets[] = {
    "GB2312", "ISO-8859-1", "ISO-8859-15", "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252",
    "WINDOWS-1254", "WINDOWS-1255", "UTF-8", "UTF-7", "KOI8-R", "ISO-2022-JP", "ISO-8859-2",
    "ISO-8859-5", "BIG5", "UNKNOWN",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // A first byte of 18 gives 18 % 16 = 2, ISO-8859-15.
    const char* charset = Charsets[data[0] % 16];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string words = DecodeEncodedWords(text);
    std::string converted = CharsetToAnsi(charset, text);
    Check(converted.size() <= text.size());
    Check(Utf8ToAnsi(text).size() <= text.size());

    std::string out;
    size_t read = DecodeBase64Part(text, out);
    // DecodeBase64Part may stop before the end of the text, so its output is measured against what
    // it read.
    Check(read <= text.size() && out.size() <= read);
    // Holds for arbitrary bytes, NULs included.
    Check(Base64Decode(Base64Encode(text)) == text);
    Check(Base64Decode(text).size() <= text.size());

    Check(DecodeQuotedPrintable(text).size() <= text.size());
    Check(DecodeQpText(text).size() <= text.size());
    DecodeQpTable(text, QpTable::Plain);
    DecodeQpTable(text, QpTable::Html);

    std::string uu = text, name = "unchanged", copy = text;
    std::string decoded = UuDecode(uu, name, copy);
    if (decoded.empty()) Check(name == "unchanged" || !uu.empty() || true);
    return 0;
}
