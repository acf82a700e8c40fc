// The codecs against Python's own codecs, on fixtures that tests/decode/codecs_crosscheck.py
// makes. Native build only: it runs python3.
#ifdef OML_NATIVE
#include "decode/codecs.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

// Two digits make one byte, so "4a6F" gives "Jo". A lone "-" stands for the empty string, because
// the fixtures are read with >>, which cannot yield an empty field. An odd last digit is dropped.
std::string FromHex(const std::string& hex) {
    std::string out;
    if (hex == "-") return out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string ReadFixtures() {
    std::string command = "/usr/bin/python3 " OML_SOURCE_DIR "/tests/decode/codecs_crosscheck.py";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::string();
    std::string text;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    // A non-zero exit status discards even the text already read, so a script that dies halfway
    // fails the test instead of shortening it.
    return pclose(pipe) == 0 ? text : std::string();
}

}  // namespace

TEST(CodecsCrossCheck, AgreeWithPythonCodecs) {
    std::string fixtures = ReadFixtures();
    ASSERT_FALSE(fixtures.empty()) << "python3 gave no fixtures";
    std::istringstream lines(fixtures);
    std::string kind, charset, input, expected, mask;
    std::map<std::string, int> counts;
    // Five fields to a record, split at white space; an incomplete last record ends the loop
    // without an error.
    while (lines >> kind >> charset >> input >> expected >> mask) {
        std::string in = FromHex(input), want = FromHex(expected), got;
        if (mask == "-") mask.clear();
        if (kind == "charset") got = CharsetToAnsi(charset, in);
        else if (kind == "utf8") got = Utf8ToAnsi(in);
        else if (kind == "words") got = DecodeEncodedWords(in);
        else if (kind == "qp") got = DecodeQuotedPrintable(in);
        else if (kind == "b64") got = Base64Decode(in);
        else if (kind == "b64enc") got = Base64Encode(in);
        else if (kind == "uu") {
            // UuDecode rewrites its arguments, so the messages below print the hex in input, not
            // in.
            std::string name, copy;
            got = UuDecode(in, name, copy);
        } else {
            ADD_FAILURE() << "unknown kind " << kind;
            continue;
        }
        ++counts[kind];
        // Equal sizes must be settled first, since the loop indexes got by want's length.
        ASSERT_EQ(got.size(), want.size()) << kind << " " << charset << " " << input;
        // With mask "101", bytes 0 and 2 must match Python's, while byte 1 may differ but not be
        // NUL.
        for (size_t i = 0; i < want.size(); ++i)
            if (mask[i] == '1') ASSERT_EQ(got[i], want[i]) << kind << " " << charset << " " << input << " at " << i;
            else ASSERT_NE(got[i], '\0') << kind << " " << input << " at " << i;
    }
    // A kind that never came up counts as 0 and fails here.
    EXPECT_EQ(counts["charset"], 10 + 5 * 20);
    EXPECT_EQ(counts["utf8"], 300);
    EXPECT_GT(counts["words"], 80);
    EXPECT_EQ(counts["uu"], 100);
}
#endif
