/*
 * Checks MD5, HMAC-MD5 and the line-wrapped Base64 encoder against published vectors and against
 * themselves. An MD5 state is initialised, fed by any number of updates and then turned into a hex
 * digest, and the digest must not depend on how the input was cut. The Base64 tests look at where
 * line breaks fall and compare long output with the unwrapped encoding of the same bytes.
 */
#include <gtest/gtest.h>
#include "decode/codecs.h"
#include "send/md5.h"
#include <string>

namespace {

std::string Md5Of(const std::string& text) {
    Md5State state;
    Md5Init(state);
    Md5Update(state, text.data(), text.size());
    return Md5HexDigest(state);
}

}  // namespace

TEST(Md5, TestSuiteOfRfc1321) {
    struct Case {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const Case& c : cases) EXPECT_EQ(Md5Of(c.text), c.digest) << c.text.size() << " bytes";
}

TEST(Md5, PiecewiseUpdatesGiveTheWholeDigest) {
    // Splits at every offset, across and on the 64-byte block edges and the 56-byte padding edge.
    std::string text;
    // Gives 200 bytes, three full blocks and 8 more, so the cuts below meet three block edges as
    // well as both ends, where one of the two updates is empty.
    for (int i = 0; i < 200; ++i) text += static_cast<char>(i * 7 + 3);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        Md5State state;
        Md5Init(state);
        Md5Update(state, text.data(), cut);
        Md5Update(state, text.data() + cut, text.size() - cut);
        ASSERT_EQ(Md5HexDigest(state), Md5Of(text)) << cut;
    }
    // MD5 padding adds one marker byte and an 8-byte length. 55 + 9 is exactly 64, so 55 bytes
    // still fit one block while 56 need a second; 119 and 120 are the same edge one block later.
    for (size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u}) {
        Md5State oneByOne;
        Md5Init(oneByOne);
        for (size_t i = 0; i < n; ++i) Md5Update(oneByOne, text.data() + i, 1);
        EXPECT_EQ(Md5HexDigest(oneByOne), Md5Of(text.substr(0, n))) << n;
    }
}

TEST(HmacMd5, VectorsOfRfc2104And2202) {
    struct Case {
        std::string key, text;
        const char* mac;
    } cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        // A key longer than the block is hashed first.
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    // The text comes first and the key second. Both are strings, so swapped arguments would
    // compile and give a wrong code.
    for (const Case& c : cases) EXPECT_EQ(HmacMd5(c.text, c.key), c.mac) << c.text;
}

TEST(HmacMd5, CramMd5ExampleOfRfc2195) {
    const std::string challenge = Base64Decode("PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+");
    ASSERT_EQ(challenge, "<1896.697170952@postoffice.reston.mci.net>");
    const std::string digest = HmacMd5(challenge, "tanstaaftanstaaf");
    EXPECT_EQ(digest, "b913a602c7eda7a495b4e6e7334d3890");
    // The CRAM-MD5 reply is the user name, one blank and the hex digest, all encoded as Base64.
    EXPECT_EQ(Base64Encode("tim " + digest), "dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw");
}

TEST(Base64EncodeLines, LinesOfNineteenGroupsEndWithCrLf) {
    struct Case {
        size_t bytes;
        const char* shape;  // line lengths, "|" for a CR LF
    } cases[] = {
        {0, ""}, {1, "4"}, {56, "76"}, {57, "76|"}, {58, "76|4"}, {114, "76|76|"}, {115, "76|76|4"},
    };
    // Nineteen groups of 4 characters make 76 and hold 57 bytes. A break follows a line only when
    // its 57 bytes are complete: 56 bytes also fill 76 characters, the last one padding, but get
    // no CR LF.
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.bytes; ++i) text += static_cast<char>(i * 37 + 11);
        // The output must replace what the string held, not be added to it.
        std::string out = "left over";
        EXPECT_EQ(Base64EncodeLines(text, 19, out), 0);
        std::string shape;
        size_t start = 0;
        // Turns the output into its shape: 58 bytes give 76 characters, a CR LF and 4 more
        // characters, so "76|4".
        for (size_t pos; (pos = out.find("\r\n", start)) != std::string::npos; start = pos + 2)
            shape += std::to_string(pos - start) + "|";
        if (start < out.size()) shape += std::to_string(out.size() - start);
        EXPECT_EQ(shape, c.shape) << c.bytes;
        EXPECT_EQ(Base64Decode(out), text) << c.bytes;
    }
    std::string out;
    Base64EncodeLines("Ma", 19, out);
    EXPECT_EQ(out, "TWE=");
    Base64EncodeLines("M", 19, out);
    EXPECT_EQ(out, "TQ==");
}

TEST(Base64EncodeLines, LargeInputKeepsEveryLineWholeAcrossEncodingRuns) {
    // Longer than the run the encoder works in, and not a multiple of it or of a line.
    std::string text;
    // Three times 57 * 1024 bytes plus 40 ends in an unfinished line: 40 bytes need 14 groups, so
    // the last line has 56 characters and no CR LF.
    for (size_t i = 0; i < 57 * 1024 * 3 + 40; ++i) text += static_cast<char>((i * 2654435761u) >> 13);
    std::string out;
    Base64EncodeLines(text, 19, out);
    EXPECT_EQ(out, [&] {
        const std::string flat = Base64Encode(text);
        std::string expected;
        for (size_t pos = 0; pos < flat.size(); pos += 76) {
            expected += flat.substr(pos, 76);
            // A full line that is not the last gets its CR LF. A full last line gets one only if
            // the text length divides by 3, as otherwise it ends in padding.
            if (flat.size() - pos >= 76 && (flat.size() - pos > 76 || text.size() % 3 == 0)) expected += "\r\n";
        }
        return expected;
    }());
}
