/*
 * Checks the unit conversions from the selected text to the finished phrase that is pasted. A
 * selection is first tested for allowed characters, then cleaned, tested as a value and read as a
 * number; the result is rounded to one decimal and joined with its unit words. The steps are
 * tested separately, and the phrase table covers them together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compose/unit_conversion.h"

TEST(UnitConversion, EveryConversionGivesItsTwoUnitsWithTheRightNumberWords) {
    // The selection is pasted as written while only its leading number is converted: "1.2.3" inch
    // counts as 1.2 and gives 3 centimeters. No single limit on the result decides the plural:
    // 1.98 UK gallon is singular, yet 1.1 yards is plural.
    struct Case {
        const char* selection;
        const char* code;
        const char* pasted;
    } cases[] = {
        {"100", "F2C", "100 degrees Fahrenheit (37.8 Celsius) "},
        {"1", "F2C", "1 degrees Fahrenheit (-17.2 Celsius) "},
        {"37", "C2F", "37 degrees Celsius (98.6 Fahrenheit) "},
        {"1", "USAG2L", "1 USA gallon (3.8 liters) "},
        {"2", "USAG2L", "2 USA gallons (7.6 liters) "},
        {"1", "L2USAG", "1 liter (.3 USA gallon) "},
        {"5", "L2USAG", "5 liters (1.3 USA gallon) "},
        {"10", "L2USAG", "10 liters (2.6 USA gallons) "},
        {"1", "UKG2L", "1 UK gallon (4.5 liters) "},
        {"10", "L2UKG", "10 liters (2.2 UK gallons) "},
        // The unrounded y decides: 1.98 is shown as 2 and is still singular.
        {"9", "L2UKG", "9 liters (2 UK gallon) "},
        {"10", "P2K", "10 pounds (4.5 kilograms) "},
        {"4", "P2K", "4 pounds (1.8 kilogram) "},
        {"3", "K2P", "3 kilograms (6.6 pounds) "},
        {"1", "O2G", "1 ounce (28.3 grams) "},
        {"1", "G2O", "1 gram (0 ounce) "},
        {"100", "G2O", "100 grams (3.5 ounces) "},
        {"1", "A2H", "1 acre (.4 hectare) "},
        {"10", "A2H", "10 acres (4 hectares) "},
        {"2", "H2A", "2 hectares (4.9 acres) "},
        {"5", "M2K", "5 miles (8 kilometers) "},
        {"1.5", "M2K", "1.5 mile (2.4 kilometer) "},
        {"10", "K2M", "10 kilometers (6.2 miles) "},
        {"1", "K2M", "1 kilometer (.6 mile) "},
        {"2", "Y2M", "2 yards (1.8 meters) "},
        {"1", "Y2M", "1 yard (.9 meter) "},
        {"1", "M2Y", "1 meter (1.1 yards) "},
        {"1", "F2M", "1 foot (.3 meter) "},
        {"3", "F2M", "3 feet (.9 meters) "},
        {"1", "M2F", "1 meter (3.3 feet) "},
        {"1", "I2C", "1 inch (2.5 centimeters) "},
        {"1", "C2I", "1 centimeter (.4 inch) "},
        {"3", "C2I", "3 centimeters (1.2 inch) "},
        {"10", "C2I", "10 centimeters (3.9 inches) "},
        {"-40", "C2F", "-40 degrees Celsius (-40 Fahrenheit) "},
        {"1.2.3", "I2C", "1.2.3 inch (3 centimeters) "},
        {"-", "F2C", "- degrees Fahrenheit (-17.8 Celsius) "},
    };
    // Collects the codes tried, so that a conversion added to ConversionRows without a case here
    // fails the test.
    std::set<std::string> codes;
    for (const Case& c : cases) {
        codes.insert(c.code);
        EXPECT_EQ(ConversionText(c.code, c.selection), c.pasted) << c.code << " " << c.selection;
    }
    for (const ConversionRow& row : ConversionRows) EXPECT_TRUE(codes.count(row.code)) << row.code;
    EXPECT_EQ(ConversionText("MONEY", "5"), "");
}

TEST(UnitConversion, SelectionAndValueChecks) {
    EXPECT_TRUE(IsConversionSelection("1, 5"));
    EXPECT_TRUE(IsConversionSelection("-3.5"));
    EXPECT_FALSE(IsConversionSelection("12a"));
    EXPECT_FALSE(IsConversionSelection("1\r\n"));
    // Blanks are dropped and the comma becomes a decimal point.
    EXPECT_EQ(CleanConversionValue(" 1, 5 "), "1.5");
    // Two points still pass as a value; LeadingNumber then stops at the second one.
    EXPECT_TRUE(IsConversionValue("1.2.3"));
    EXPECT_FALSE(IsConversionValue("1e5"));
    EXPECT_EQ(LeadingNumber("1.2.3"), 1.2f);
    EXPECT_EQ(LeadingNumber("-"), 0.0f);
    EXPECT_EQ(LeadingNumber("5-3"), 5.0f);
}

// 0.25 and 0.45 lie halfway and go to the even tenth, .2 and .4, while 0.75 goes up to .8. A
// result that rounds to zero loses its minus sign, and a whole number shows no decimals.
TEST(UnitConversion, NumbersRoundTiesToEvenWithoutALeadingZero) {
    struct Case {
        double y;
        const char* text;
    } cases[] = {
        {0.25, ".2"}, {0.75, ".8"}, {0.45, ".4"}, {2.25, "2.2"}, {-0.44, "-.4"}, {-0.04, "0"},
        {8.04672, "8"}, {1234567.89, "1234567.9"}, {0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConversionNumberText(c.y), c.text) << c.y;
}
