// Theme lines of the theme file. Builds natively too.
#include <gtest/gtest.h>

#include "themes/theme_record.h"

namespace {

// Whether a field stands in quotes depends on its position and not on its value: the fourth field
// is written "3" but the twelfth as bare 8208128. Both built-in themes must show the same pattern,
// and the folder is passed with its closing backslash.
TEST(ThemeRecord, BuiltInLinesHoldTheir43Fields) {
    EXPECT_EQ(WriteThemeLine(DefaultThemeRecord("C:\\OM\\")),
              "\"Default\",\"General\",\"C:\\OM\\om_Data\\om_Stationery\",\"3\",\"0\",\"0\",\"100\",\"100\",\"10\","
              "\"0\",\"Arial\",8208128,16777215,\"Arial\",8208128,16250871,\"\",\"2\",\"\",\"1\",\"\",\"1\","
              "\"C:\\OM\\om_Data\\om_MailMe\",\"\",\"My Number 1 Tagline is: I LOVE Ostra Mail!\",0,0,\"1\",0,0,1,"
              "14149612,8208128,255,11,0,11,2,\"10\",\"\",\"\",0,\"\"");
    EXPECT_EQ(WriteThemeLine(PlainTextThemeRecord("C:\\OM\\")),
              "\"Plain Text\",\"General\",\"C:\\OM\\om_Data\\om_Stationery\",\"3\",\"0\",\"0\",\"100\",\"100\",\"50\","
              "\"0\",\"Arial\",8208128,16777215,\"Arial\",8208128,16250871,\"\",\"2\",\"\",\"1\",\"\",\"1\","
              "\"C:\\OM\\om_Data\\om_MailMe\",\"\",\"\",0,0,\"1\",0,0,0,12632256,12632256,8208128,11,0,11,2,\"0\","
              "\"L\",\"0\",0,\"\"");
}

TEST(ThemeRecord, TextsRoundTripWithoutEscaping) {
    ThemeRecord r = DefaultThemeRecord("C:\\OM\\");
    r[TfName] = "Sea, Sun and Sand";
    // The byte 0xFF has to come back unchanged. The hexadecimal escape ends before the "h", which
    // is no hexadecimal digit.
    r[TfHomePage] = "<a href=\xFFhttp://x.org\xFF>home</a>";
    r[TfColor] = "-5";
    ThemeRecord back;
    ASSERT_TRUE(ReadThemeLine(WriteThemeLine(r), back));
    EXPECT_EQ(back.field, r.field);

    ThemeRecord quoted = r;
    // Quotes and line breaks are what the format itself is built from, and it has no escape for
    // them, so they are dropped and "abc" comes back.
    quoted[TfCategory] = "a\"b\r\nc";
    ASSERT_TRUE(ReadThemeLine(WriteThemeLine(quoted), back));
    EXPECT_EQ(back[TfCategory], "abc");

    EXPECT_TRUE(ThemeNameMatches("  Winter Sun ", "winter sun"));
    EXPECT_FALSE(ThemeNameMatches("Winter Sun", "Winter"));
}

TEST(ThemeRecord, ADamagedLineCostsOnlyItself) {
    const std::string good = WriteThemeLine(DefaultThemeRecord("C:\\"));
    // The first line is cut after 40 characters and the third has a 44th field. Each stands before
    // a good line, which shows that reading picks up again at the next line break.
    const std::string text = good.substr(0, 40) + "\r\n" + good + "\r\n" + good + ",9\r\n" +
                             WriteThemeLine(PlainTextThemeRecord("C:\\")) + "\r\n";
    const std::vector<ThemeRecord> records = ReadThemeFileText(text);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][TfName], "Default");
    EXPECT_EQ(records[1][TfName], "Plain Text");
}

TEST(ThemeRecord, OldLinesGetTheGeneralCategory) {
    ThemeRecord r = DefaultThemeRecord("C:\\");
    r[TfName] = "Old One";
    std::string line = WriteThemeLine(r);
    // An old line has no category field. The text ,"General" is 10 characters long, so the rest
    // starts at the comma before the third field and 42 fields remain.
    const std::string oldLine = "\"Old One\"" + line.substr(line.find(",\"General\"") + 10);
    ThemeRecord back;
    ASSERT_TRUE(ReadOldThemeLine(oldLine, back));
    EXPECT_EQ(back.field, r.field);
    // A line that already has its category must be refused here, or its fields would all be taken
    // one place too early.
    EXPECT_FALSE(ReadOldThemeLine(line, back));
}

TEST(ThemeRecord, StyleCodes) {
    struct Case {
        // Code 4 lies outside the four styles and has to count as plain.
        int code;
        bool bold, italic;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(StyleIsBold(c.code), c.bold) << c.code;
        EXPECT_EQ(StyleIsItalic(c.code), c.italic) << c.code;
    }
}

}  // namespace
