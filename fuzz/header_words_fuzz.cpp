// libFuzzer target: header texts written as encoded words. The first byte picks the field's
// kind; the rest, with control bytes made blanks and trimmed as the writer has it, is the typed
// text. Every line stays printable ASCII within the limit, and the decoder gives the text back.
#include "decode/codecs.h"
#include "decode/mime_parts.h"
#include "send/header_words.h"
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string Typed(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The lines joined as a reader unfolds them; each must be fit to send.
std::string Unfolded(const std::vector<std::string>& lines, bool plain) {
    std::string value;
    for (const std::string& line : lines) {
        for (unsigned char c : line) Check(c >= 0x20 && c <= 0x7E);
        if (!plain) Check(line.size() <= HeaderLineLimit);
        value += line;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text = Typed(data + 1, size - 1);
    if (text.empty()) return 0;
    const bool plain = IsPlainHeaderText(text);
    switch (data[0] % 3) {
    case 0: {
        const std::string value = Unfolded(UnstructuredFieldLines("Subject", text), plain);
        Check(value.compare(0, 9, "Subject: ") == 0);
        Check(DecodeEncodedWords(value.substr(9)) == text);
        break;
    }
    case 1: {
        // A display name without quotes, as the writer's address line has it.
        std::string name;
        for (char c : text)
            if (c != '"' && c != '\\') name += c;
        if (name.empty() || name.find_first_not_of(' ') == std::string::npos) return 0;
        const std::string value =
            Unfolded(AddressFieldLines("To", "\"" + name + "\" <a@example.org>"), IsPlainHeaderText(name));
        Check(value.size() > 4 && value.rfind(" <a@example.org>") == value.size() - 16);
        std::string shown = value.substr(4, value.size() - 20);
        if (shown.size() >= 2 && shown.front() == '"') shown = shown.substr(1, shown.size() - 2);
        Check(DecodeEncodedWords(shown) == name);
        break;
    }
    default: {
        // A file name as the writer has it: after the last slash, without quotes.
        std::string file;
        for (char c : text)
            if (c != '"' && c != '\\' && c != '/') file += c;
        if (file.empty()) return 0;
        const bool plainFile = IsPlainHeaderText(file);
        std::string typeValue =
            "application/octet-stream;" + Unfolded(FileNameParameterLines("name", file, false), plainFile);
        std::string dispositionValue =
            "attachment;" + Unfolded(FileNameParameterLines("filename", file, true), plainFile);
        std::string token;
        std::vector<MimeParam> params;
        ParseStructuredValue(dispositionValue, token, params);
        const MimeParam* filename = FindParam(params, "filename");
        Check(filename && ParamText(*filename) == file);
        ParseStructuredValue(typeValue, token, params);
        const MimeParam* name = FindParam(params, "name");
        Check(name && DecodeEncodedWords(ParamText(*name)) == file);
        break;
    }
    }
    return 0;
}
