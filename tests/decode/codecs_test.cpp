#include "decode/codecs.h"
#include <gtest/gtest.h>
#include <random>

namespace {

std::string Hex(const std::string& s) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace

TEST(EncodedWords, DecodesAndJoinsWords) {
    struct { const char* in; const char* out; } cases[] = {
        // Tag and letter in any case; "=E9" is a byte, "_" a blank.
        {"=?iso-8859-1?q?caf=E9_au_lait?=", "caf\xE9 au lait"},
        {"Re: =?UTF-8?B?w6k=?=", "Re: \xE9"},
        {"=?utf-8?b?w6k=?=", "\xE9"},
        // Only white space between two words goes; other text stays.
        {"=?UTF-8?Q?a?= =?UTF-8?Q?b?=", "ab"},
        {"=?UTF-8?Q?a?=\r\n\t=?UTF-8?Q?b?=", "ab"},
        {"=?UTF-8?Q?a?= x =?UTF-8?Q?b?=", "a x b"},
        {"x =?UTF-8?Q?a?= y", "x a y"},
        // Every charset is decoded, not only the first one found.
        {"=?ISO-8859-1?Q?=E9?= und =?UTF-8?Q?=C3=A9?=", "\xE9 und \xE9"},
        {"=?UTF-8?Q?=C3=A9?= =?ISO-8859-2?Q?=B3?=", "\xE9l"},
        // The letter right after the tag decides: a payload ending in b is still Q.
        {"=?ISO-8859-1?Q?ab?=", "ab"},
        // An unknown encoding letter keeps the word as it stands.
        {"=?UTF-8?X?abc?= tail", "=?UTF-8?X?abc?= tail"},
        // A word without its "?=" runs to the end.
        {"Hi =?UTF-8?Q?abc_def", "Hi abc def"},
        {"=?UTF-8?B?w6", ""},
        // A character split over two words comes out whole.
        {"=?UTF-8?Q?=C3?= =?UTF-8?Q?=A9?=", "\xE9"},
        // Broken UTF-8 gives "?".
        {"=?UTF-8?Q?a=FFb=C3?=", "a?b?"},
        // Outside the code page: plain letters where there are some, else "?".
        {"=?UTF-8?Q?=C5=81=C3=B3d=C5=BA?=", "L\xF3" "dz"},
        {"=?UTF-8?Q?=E2=94=80=F0=9F=98=80?=", "??"},
        // Texts that only look like words.
        {"Hello =? world", "Hello =? world"},
        {"What?= now =?", "What?= now =?"},
        {"=?=?UTF-8?Q?a?=", "=?a"},
        {"=??Q?a?=", "=??Q?a?="},
        // Unknown charsets keep their bytes; a language after "*" is ignored.
        {"=?x-unheard?Q?a=41?=", "aA"},
        {"=?UTF-8*en?Q?=C3=A9?=", "\xE9"},
        {"=?us-ascii?Q?plain_text?=", "plain text"},
        {"", ""},
        {"no words at all", "no words at all"},
        // "=" without two hexadecimal digits stays.
        {"=?ISO-8859-1?Q?a=G1=?=", "a=G1="},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(DecodeEncodedWords(c.in)), Hex(c.out)) << c.in;
}

TEST(EncodedWords, KeepsNulBytesAndLongText) {
    std::string text("a\0b =?UTF-8?Q?=00?=", 19);
    EXPECT_EQ(DecodeEncodedWords(text), std::string("a\0b \0", 5));
    // A megabyte of words decodes in one pass.
    std::string many;
    for (int i = 0; i < 40000; ++i) many += "=?ISO-8859-1?Q?=E9?= ";
    std::string decoded = DecodeEncodedWords(many);
    EXPECT_EQ(decoded.size(), 40001u);  // the words run together; the last blank stays
    EXPECT_EQ(decoded.find_first_not_of('\xE9'), 40000u);
}

// One sample per charset: the bytes, and what the program's code page shows for them.
struct CharsetCase {
    const char* charset;
    std::string bytes;
    std::string ansi;
};

const CharsetCase CharsetCases[] = {
    {"GB2312", "a\xA3\xC1\xA8\xA6\xD6\xD0", "aA\xE9?"},
    {"ISO-8859-1", "caf\xE9 \x92", "caf\xE9 \x92"},
    {"ISO-8859-15", "\xA4 \xBD \xA6", "\x80 \x9C \x8A"},
    {"WINDOWS-1250", "\xB3\xF3" "d\x9F \x9A \xE8", "l\xF3" "dz \x9A c"},
    {"WINDOWS-1251", "\xCF\xF0\xE8 \x96", "??? \x96"},
    {"WINDOWS-1252", "\x80\xE9\x9F", "\x80\xE9\x9F"},
    {"WINDOWS-1254", "\xF0\xFD\xE7", "gi\xE7"},
    {"WINDOWS-1255", "\xE0\xE1 \x80", "?? \x80"},
    {"UTF-8", "\xC3\xA9\xE2\x82\xAC\xC5\x82", "\xE9\x80l"},
    {"UTF-7", "a+AOk-b+-c+IKw-", "a\xE9" "b+c\x80"},
    {"KOI8-R", "\xC1\x9C", "?\xB0"},
    {"ISO-2022-JP", "x\x1B$B#A$\"\x1B(By", "xA?y"},
    {"ISO-8859-2", "\xB3\xA9\xE8", "l\x8A" "c"},
    {"ISO-8859-5", "\xB0\xFD", "?\xA7"},
    {"BIG5", "\xA2\xCF\xA4\xA4!", "A?!"},
    {"UNKNOWN", "\x81\xFE", "\x81\xFE"},
    {"UTF-16", std::string("\xFF\xFE" "c\0\xE9\0\xAC\x20", 8), "c\xE9\x80"},
    {"UTF-16LE", std::string("a\0\xAC\x20", 4), "a\x80"},
    {"UTF-16BE", std::string("\0a\x20\xAC", 4), "a\x80"},
};

TEST(Charsets, EveryKnownCharsetBecomesWindows1252) {
    for (const auto& c : CharsetCases) {
        bool known = false;
        EXPECT_EQ(Hex(CharsetToAnsi(c.charset, c.bytes, &known)), Hex(c.ansi)) << c.charset;
        EXPECT_TRUE(known) << c.charset;
        // The same bytes as B and Q words of a header, tag in any case.
        std::string b = "=?" + std::string(c.charset) + "?B?" + Base64Encode(c.bytes) + "?=";
        EXPECT_EQ(Hex(DecodeEncodedWords(b)), Hex(c.ansi)) << b;
        std::string q = "=?" + std::string(c.charset) + "?q?";
        for (unsigned char ch : c.bytes) {
            char code[4];
            std::snprintf(code, sizeof code, "=%02X", ch);
            q += code;
        }
        EXPECT_EQ(Hex(DecodeEncodedWords(q + "?=")), Hex(c.ansi)) << q;
    }
}

TEST(Charsets, MalformedMultiByteTextGivesQuestionMarks) {
    struct { const char* charset; std::string bytes; const char* ansi; } cases[] = {
        {"GB2312", "\xD6", "?"},              // lead byte at the end
        {"GB2312", "\xD6\x0A", "?\n"},         // lead byte before a line feed
        {"GB2312", "\x81\x40", "?"},           // a GBK character, trail byte not shown
        {"BIG5", "\xA4", "?"},
        {"BIG5", "\xFF" "a", "?a"},
        {"ISO-2022-JP", "\x1B$B#", "?"},       // half a character
        {"ISO-2022-JP", "\x1B$Bab\x1B", "??"}, // an escape cut short
        {"ISO-2022-JP", "\x1B(Ja\\", "a\xA5"}, // JIS Roman: yen sign for the backslash
        {"UTF-7", "+2D3eAA-", "?"},            // a pair beyond the code page
        {"UTF-7", "+3gA-", "?"},               // a lone low surrogate
        {"UTF-7", "+2D0-", "?"},               // a lone high surrogate
        {"UTF-7", "\xE9", "?"},
        {"UTF-8", "\xC0\xAF", "??"},
        {"UTF-16LE", std::string("a\0b", 3), "a?"},             // an odd last byte
        {"UTF-16BE", std::string("\xD8\x3D\xDE\0", 4), "?"},  // a pair beyond the code page
        {"UTF-16BE", std::string("\xDC\0\0a", 4), "?a"},      // a lone low surrogate
        {"UTF-16", std::string("\0<\0b\0>", 6), "<b>"},       // no mark: the zero bytes tell the order
        {"UTF-16", std::string("<\0b\0>\0", 6), "<b>"},
        {"UTF-16", std::string("\xFE\xFF\0a", 4), "a"},       // the mark is dropped
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(CharsetToAnsi(c.charset, c.bytes)), Hex(c.ansi)) << c.charset;
    bool known = true;
    EXPECT_EQ(CharsetToAnsi("x-mac-roman", "\x8E", &known), "\x8E");
    EXPECT_FALSE(known);
    EXPECT_EQ(CharsetToAnsi("utf-8", "\xC3\xA9"), "\xE9");
}

TEST(Utf8, DecodesStrictly) {
    struct { std::string in; std::string out; } cases[] = {
        {"plain", "plain"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\xC3\xA9", "\xE9"},
        {"\xE2\x82\xAC", "\x80"},
        {"\xC5\x82", "l"},
        {"\xE2\x94\x80", "?"},               // box drawing: no stand-in
        {"\xF0\x9F\x98\x80", "?"},            // beyond 16 bits
        {"\xC2\x85", "?"},                    // a C1 control
        {"\xC0\xAF", "??"},                   // overlong
        {"\xE0\x80\xAF", "???"},              // overlong, three bytes
        {"\xED\xA0\x80", "???"},              // a surrogate
        {"\xF4\x90\x80\x80", "????"},         // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", "?????"},    // five-byte forms do not exist
        {"\xE2\x82", "?"},                    // cut short at the end
        {"\xE2\x82" "A", "?A"},               // cut short before a letter
        {"\x80\xBF", "??"},                   // stray continuation bytes
        {"\xFF\xFE", "??"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Utf8ToAnsi(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(Utf8, CodePointsFindTheirByte) {
    struct { uint32_t cp; int byte; } cases[] = {
        {0x41, 'A'}, {0x00, 0}, {0xE9, 0xE9}, {0xA0, 0xA0}, {0x85, '?'}, {0x20AC, 0x80},
        {0x2019, 0x92}, {0x0152, 0x8C}, {0x0142, 'l'}, {0x0110, 'D'}, {0x0150, 0xD6}, {0x0171, 0xFC},
        {0x1E9E, '?'}, {0xFF21, 'A'}, {0xFB01, 'f'}, {0x2015, 0x97}, {0x3000, ' '}, {0x02D8, '?'},
        {0x2500, '?'}, {0x0416, '?'}, {0xFFFF, '?'}, {0x1F600, '?'}, {0xFFFFFFFF, '?'},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePointToAnsi(c.cp), c.byte) << std::hex << c.cp;
}

TEST(Base64, PartDecodingStopsAndCounts) {
    struct { std::string in; std::string out; size_t read; } cases[] = {
        {"QUJD\r\nREVG-", "ABCDEF", 10},
        {"QQ==", "A", 3},       // a padding end counts up to the group's fourth character
        {"QUI=", "AB", 3},
        {"QUI", "", 3},          // a short last group gives nothing
        {std::string("QUI\0QUJD", 8), "", 3},
        {"QUJD QUJD", "ABC", 4},
        {"=QUJD", "", 0},        // padding cannot open a group
        {"Q=JD", "", 1},
        {"", "", 0},
        {"QUJD\nQUJD", "ABCABC", 9},
    };
    for (const auto& c : cases) {
        std::string out = "old";
        EXPECT_EQ(DecodeBase64Part(c.in, out), c.read) << Hex(c.in);
        EXPECT_EQ(out, c.out) << Hex(c.in);
    }
}

TEST(Base64, EncodesAndDecodesAnyLength) {
    struct { const char* plain; const char* coded; } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.coded);
        EXPECT_EQ(Base64Decode(c.coded), c.plain);
    }
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), "foobar");
    EXPECT_EQ(Base64Decode("Zg"), "f");
    EXPECT_EQ(Base64Decode(" Z m 9 v !"), "foo");
    std::mt19937 rng(7);
    std::string big(1 << 20, '\0');
    for (char& c : big) c = static_cast<char>(rng());
    std::string coded = Base64Encode(big);
    EXPECT_EQ(coded.size(), (big.size() + 2) / 3 * 4);
    EXPECT_EQ(coded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(Base64Decode(coded), big);
    std::string out;
    EXPECT_EQ(DecodeBase64Part(coded, out), coded.size() - 1);  // ends at the padding group's last character
    EXPECT_EQ(out, big);
}

TEST(Base64, StrayCharactersAtEveryOffset) {
    // Whole groups are decoded four characters at a time; a character that breaks a group may
    // stand at any offset and must give the same bytes as the slow character-by-character path.
    std::mt19937 rng(11);
    std::string plain(61, '\0');
    for (char& c : plain) c = static_cast<char>(rng());
    const std::string coded = Base64Encode(plain);  // 84 characters, "=" at the end
    const std::string body = coded.substr(0, coded.size() - 4);
    const std::string bodyBytes = plain.substr(0, plain.size() - 1);
    for (size_t at = 0; at <= coded.size(); ++at) {
        for (const char* stray : {"\r\n", "\n", " ", "!", "\xFF"}) {
            std::string text = coded.substr(0, at) + stray + coded.substr(at);
            EXPECT_EQ(Base64Decode(text), plain) << at << " " << Hex(stray);
        }
        std::string out;
        if (at < coded.size()) {
            std::string broken = coded.substr(0, at) + "\r\n" + coded.substr(at);
            EXPECT_EQ(DecodeBase64Part(broken, out), broken.size() - 1) << at;
            EXPECT_EQ(out, plain) << at;
        }
        if (at > body.size()) continue;
        // A stop character after `at` characters of whole groups: the groups before it only.
        std::string stopped = body.substr(0, at) + "-" + body.substr(at);
        EXPECT_EQ(DecodeBase64Part(stopped, out), at) << at;
        EXPECT_EQ(out, bodyBytes.substr(0, at / 4 * 3)) << at;
    }
}

TEST(QuotedPrintable, PartsDecodeEveryCode) {
    struct { std::string in; std::string out; } cases[] = {
        {"caf=E9 =e9", "caf\xE9 \xE9"},
        {"a=\r\nb", "ab"},
        {"a=\nb", "ab"},
        {"a= \t\r\nb", "ab"},
        {"=3D41", "=41"},                // a decoded "=" is never read again
        {"1=0D=0A2=00", std::string("1\r\n2\0", 5)},
        {"=G1 = x=", "=G1 = x"},          // a soft break at the very end goes too
        {"=4", "=4"},
        {"line\r\n", "line\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(DecodeQuotedPrintable(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(QuotedPrintable, ShownTextDecodesInOnePass) {
    struct { std::string in; std::string out; } cases[] = {
        {"a=3Db", "a=b"},
        {"x=3DE9", "x=E9"},               // not "x" and the byte 0xE9
        {"wait=E2=80=A6", "wait\x85"},
        {"soft=\r\nbreak", "softbreak"},
        {"end=20\r\nnext", "end\r\nnext"},
        {"a=09b", "a\tb"},
        {"caf=E9", "caf\xE9"},
        {"caf=e9", "caf=e9"},             // lower-case digits stay
        {"=0D=0A=1F=FF", "=0D=0A=1F=FF"},  // only 0x20 to 0xFE
        {"=20=7E", " ~"},
        {"=", "="},
        {"=3", "=3"},
        {"a=\nb", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(DecodeQpText(c.in)), Hex(c.out)) << Hex(c.in);
}

TEST(QuotedPrintable, PageTables) {
    struct { QpTable table; std::string in; std::string out; } cases[] = {
        {QpTable::Plain, "a=3Db", "a=b"},
        {QpTable::Plain, "x=3DE9", "x=E9"},
        {QpTable::Plain, "=A9 =B8 =E9=A3=80", "\xA9 \xB8 \xE9\xA3\x80"},
        {QpTable::Plain, "=3C=3E=2E=0D=0A", "<>.\r\n"},
        {QpTable::Plain, "=22=41", "=22=41"},  // not in the plain table
        {QpTable::Plain, "=3=\r\nC", "<"},       // soft breaks are joined first
        {QpTable::Plain, "a=20\r\nb", "a\r\nb"},
        {QpTable::Html, "=22=27=3A=3B=3F=23=25=26=40=5F=2C", "\"':;?#%&@_,"},
        {QpTable::Html, "&lt;b&gt;", "&LT;b&GT;"},
        {QpTable::Html, "a=A0b=09c", "a&nbsp;b c"},
        {QpTable::Html, "=A9=B8", "\xA9=B8"},
        {QpTable::Html, "=3D26", "=26"},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(DecodeQpTable(c.in, c.table)), Hex(c.out)) << Hex(c.in);
}

namespace {

// A plain uuencoder for the fixtures, 45 bytes a line with "`" for zero.
std::string UuEncode(const std::string& data, const std::string& eol) {
    auto ch = [](int v) { return static_cast<char>(v ? v + 32 : '`'); };
    std::string out;
    for (size_t i = 0; i < data.size(); i += 45) {
        size_t n = std::min<size_t>(45, data.size() - i);
        out += ch(static_cast<int>(n));
        for (size_t k = 0; k < n; k += 3) {
            int b0 = static_cast<unsigned char>(data[i + k]);
            int b1 = k + 1 < n ? static_cast<unsigned char>(data[i + k + 1]) : 0;
            int b2 = k + 2 < n ? static_cast<unsigned char>(data[i + k + 2]) : 0;
            out += ch(b0 >> 2);
            out += ch(((b0 & 3) << 4) | (b1 >> 4));
            out += ch(((b1 & 15) << 2) | (b2 >> 6));
            out += ch(b2 & 63);
        }
        out += eol;
    }
    return out + "`" + eol;
}

}  // namespace

TEST(UuDecode, FindsDecodesAndReplacesTheBlock) {
    std::mt19937 rng(3);
    std::string binary(1000, '\0');
    for (char& c : binary) c = static_cast<char>(rng());
    struct { const char* begin; const char* eol; std::string data; const char* name; } cases[] = {
        {"begin 644 hello.txt", "\r\n", "Hello, world!\n", "hello.txt"},
        {"begin 755 run.sh", "\n", "#!/bin/sh\n", "run.sh"},
        {"BEGIN 600 my file.bin", "\r\n", binary, "my file.bin"},
        {"begin 0644  two.txt", "\r\n", "Hi", "two.txt"},
    };
    for (const auto& c : cases) {
        std::string lines = UuEncode(c.data, c.eol);
        std::string block = std::string(c.begin) + c.eol + lines + "end";
        std::string message = std::string("Text before") + c.eol + block + c.eol + "after" + c.eol;
        std::string text = message, name = "old", copy = message + block;
        EXPECT_EQ(UuDecode(text, name, copy), c.data) << c.begin;
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(text, lines);
        EXPECT_EQ(copy, std::string("Text before") + c.eol + c.name + c.eol + "after" + c.eol + c.name);
    }
}

TEST(UuDecode, HonoursTheCountAndNeedsACompleteBlock) {
    // A known line: its count says 14 bytes though the groups hold 15.
    std::string text = "begin 644 a.txt\r\n.2&5L;&\\L('=O<FQD(0H \r\n`\r\nend\r\n";
    std::string name, copy;
    EXPECT_EQ(UuDecode(text, name, copy), "Hello, world!\n");
    // A short line: the missing characters count as zero bits, the count still rules.
    text = "begin 644 b\n#04\nend\n";
    EXPECT_EQ(UuDecode(text, name, copy), std::string("A@\0", 3));

    struct { const char* text; } incomplete[] = {
        {"begin 644 a.txt\r\n#04)#\r\n"},               // no end line
        {"begin 644 a.txt"},                            // no line end after begin
        {"begin a.txt\r\n#04)#\r\nend\r\n"},            // no mode
        {"the story will begin 644 days later\nend\n"}, // not at a line start
        {"begin 644 a.txt\r\n#04)#\r\nending\r\n"},     // "end" must stand alone
        {""},
    };
    for (const auto& c : incomplete) {
        std::string t = c.text, n = "kept", m = "message";
        EXPECT_EQ(UuDecode(t, n, m), "") << c.text;
        EXPECT_EQ(t, c.text);
        EXPECT_EQ(n, "kept");
        EXPECT_EQ(m, "message");
    }
    // The "end" line may carry blanks and any case; NUL bytes in the data are read like any
    // other character.
    text = std::string("begin 644 z\r\n#\0\0\0\0\r\nEND  \r\n", 23);
    EXPECT_EQ(UuDecode(text, name, copy), "\x82\x08 ");
}

TEST(UuDecode, NearCopiesOfTheBlockCostOnePass) {
    // Every data line repeats the begin line, and the text goes on with twice as many of them
    // without an "end": a search that compares the block at each following line start reads
    // nearly the whole block 30,000 times over.
    const std::string line = "begin 644 x\r\n";  // as data: count 2, "egin" gives 0x14 0x72
    const size_t lines = 30000;
    std::string data, tail;
    for (size_t i = 0; i < lines; ++i) {
        data += line;
        tail += line + line;
    }
    std::string message = "intro\r\n" + line + data + "end\r\n" + tail;
    std::string text = message, name, copy = message;
    std::string decoded = UuDecode(text, name, copy);
    ASSERT_EQ(decoded.size(), 2 * lines);
    for (size_t i = 0; i < lines; ++i) ASSERT_EQ(decoded.substr(2 * i, 2), "\x14r") << i;
    EXPECT_EQ(name, "x");
    EXPECT_EQ(text, data);
    EXPECT_EQ(copy, "intro\r\nx\r\n" + tail);
}

TEST(UuDecode, EveryCopyOfTheBlockIsReplacedLeftToRight) {
    // This block's first 16 characters also end it, so two copies can share them: the left one
    // is replaced and the scan goes on after it.
    const std::string block = "begin 644 x\r\nendx\r\nbegin 644 x\r\nend";
    struct { std::string copy; std::string expected; } cases[] = {
        {block, "x"},
        {block + "\r\n" + block + "\r\n" + block + "\r\n", "x\r\nx\r\nx\r\n"},
        {block + block, "xx"},
        {"begin 644 x\r\nendy\r\n" + block, "begin 644 x\r\nendy\r\nx"},
        {block + "x\r\nbegin 644 x\r\nend", "xx\r\nbegin 644 x\r\nend"},  // overlapping copy left alone
        {block.substr(0, block.size() - 1), block.substr(0, block.size() - 1)},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = "Hi\r\n" + block + "\r\n", name, copy = c.copy;
        EXPECT_FALSE(UuDecode(text, name, copy).empty());
        EXPECT_EQ(name, "x");
        EXPECT_EQ(copy, c.expected) << Hex(c.copy);
    }
}
