#pragma once
// The twenty unit conversions of the compose editor's Conversion command: a selected number given
// in two units, as '100 degrees Fahrenheit (37.8 Celsius) ', with the checks of the value text.
#include <string>
#include <string_view>

struct ConversionRow {
    int id;               // the chooser's button
    const char* caption;  // its text
    const char* code;     // the choice it sets
};
// In the order of the chooser: left column from the top, then the right column.
extern const ConversionRow ConversionRows[20];

// A selection may hold digits, point, comma, minus and blanks.
bool IsConversionSelection(std::string_view text);
// Commas turned into points, blanks removed.
std::string CleanConversionValue(std::string_view text);
// A cleaned value may hold digits, points and minus signs only.
bool IsConversionValue(std::string_view cleaned);
// The numeric value of the value text's leading number ("1.2.3" is 1.2, "-" is 0).
float LeadingNumber(std::string_view text);
// y rounded to one decimal (ties to even) and written without trailing zeros and without a
// zero before the point (".4").
std::string ConversionNumberText(double y);
// The text pasted for a cleaned value and a conversion code; empty for an unknown code.
std::string ConversionText(const std::string& code, const std::string& value);
