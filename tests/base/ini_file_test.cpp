/*
 * Parses INI text held in memory and looks values up by section and key, then writes such text and
 * parses it again. Lookups go two ways, straight through the parsed file and through an index
 * built from it, and both have to give the same answers. A value that is missing comes back as an
 * empty string, the same as one that is there but empty.
 */
#include "base/ini_file.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(IniFile, LooksUpValuesAsTheProfileReaderDoes) {
    struct Case {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        std::string expected;
    };
    // Blanks inside quotes survive, as " 50 " shows, so nothing is trimmed after the quotes come
    // off. Sections of the same name act as one in which the earliest key wins: K stays 1, while L
    // is found in the later part. The NUL row passes its length, 14 bytes, because a string built
    // from the bare literal would stop at the NUL.
    const Case cases[] = {
        {"plain", "[Name]\r\nYourName=Ann\r\n", "Name", "YourName", "Ann"},
        {"letter case of section and key", "[Lightbox]\r\nOMSize=Z\r\n", "LightBox", "OMSIZE", "Z"},
        {"missing key", "[Name]\r\nYourName=Ann\r\n", "Name", "YourNick", ""},
        {"missing section", "[Name]\r\nYourName=Ann\r\n", "Abook", "YourName", ""},
        {"key of another section", "[Name]\r\nA=1\r\n[Abook]\r\nB=2\r\n", "Name", "B", ""},
        {"blanks and tabs around key, = and value", "[Name]\r\n \tYourName \t=\t Ann Lee  \r\n", "Name", "YourName",
         "Ann Lee"},
        {"blanks around the section name", "  [ Name ]  \r\nX=1\r\n", "Name", "X", "1"},
        {"a value wholly in double quotes loses them", "[S]\r\nK=\" 50 \"\r\n", "S", "K", " 50 "},
        {"a value wholly in single quotes loses them", "[S]\r\nK='it'\r\n", "S", "K", "it"},
        {"quotes that do not match stay", "[S]\r\nK=\"it'\r\n", "S", "K", "\"it'"},
        {"a lone quote stays", "[S]\r\nK=\"\r\n", "S", "K", "\""},
        {"quotes inside stay", "[S]\r\nK=say \"hi\"\r\n", "S", "K", "say \"hi\""},
        {"= inside the value", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        {"first of repeated keys wins", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
        {"first of repeated sections wins", "[S]\r\nK=1\r\n[T]\r\n[S]\r\nK=2\r\nL=3\r\n", "S", "K", "1"},
        {"a repeated section still adds keys", "[S]\r\nK=1\r\n[T]\r\n[S]\r\nK=2\r\nL=3\r\n", "S", "L", "3"},
        {"comment lines are skipped", "[S]\r\n;K=1\r\nK=2\r\n", "S", "K", "2"},
        {"line feeds alone", "[S]\nA=1\nK=2\n", "S", "K", "2"},
        {"no line break at the end", "[S]\r\nK=2", "S", "K", "2"},
        {"a line without =", "[S]\r\nK\r\n", "S", "K", ""},
        {"keys before any section are not found", "K=1\r\n[S]\r\n", "S", "K", ""},
        {"a value ends at a NUL", std::string("[S]\r\nK=ab\0cd\r\n", 14), "S", "K", "ab"},
        {"255 characters at most", "[S]\r\nK=" + std::string(300, 'x') + "\r\n", "S", "K", std::string(255, 'x')},
        {"an empty section header", "[]\r\nK=1\r\n[S]\r\nK=2\r\n", "S", "K", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniFile ini = ParseIniText(c.text);
        EXPECT_EQ(c.expected, IniValue(ini, c.section, c.key));
        // The index must keep the same rules for letter case, repeats and length as the direct
        // lookup.
        EXPECT_EQ(c.expected, IniIndex(ini).Value(c.section, c.key)) << "indexed";
    }
}

TEST(IniFile, ValueLengthFollowsTheBufferSize) {
    IniFile ini = ParseIniText("[S]\r\nK=abcdef\r\n");
    // The last argument is the greatest number of characters returned: 3 cuts abcdef to abc, and
    // 1000 adds nothing.
    EXPECT_EQ("abc", IniValue(ini, "S", "K", 3));
    EXPECT_EQ("abcdef", IniValue(ini, "S", "K", 1000));
    EXPECT_EQ("abc", IniIndex(ini).Value("S", "K", 3));
    EXPECT_EQ("abcdef", IniIndex(ini).Value("S", "K", 1000));
}

TEST(IniFile, WrittenLinesReadBackAndLineBreaksCannotAddKeys) {
    std::string out;
    AppendIniSection(out, "Name");
    // Written as it stands, this value would open a section of its own and set a key there. CR and
    // LF become one blank apiece, which leaves two blanks at each former line end.
    AppendIniKey(out, "YourTagLine", "x\r\n[Options]\r\nZIPLOG=1");
    AppendIniKey(out, "YourName", "Ann");
    AppendIniKey(out, "Empty", "");
    EXPECT_EQ("[Name]\r\nYourTagLine=x  [Options]  ZIPLOG=1\r\nYourName=Ann\r\nEmpty=\r\n", out);

    IniFile ini = ParseIniText(out);
    // Empty because the bracketed text stayed inside the value of YourTagLine and started no
    // section.
    EXPECT_EQ("", IniValue(ini, "Options", "ZIPLOG"));
    EXPECT_EQ("x  [Options]  ZIPLOG=1", IniValue(ini, "Name", "YourTagLine"));
    EXPECT_EQ("Ann", IniValue(ini, "Name", "YourName"));
}

}  // namespace
