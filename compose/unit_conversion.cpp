/*
 * Turns a number selected in the text into a phrase with its converted value, such as "212 degrees
 * Fahrenheit (100 Celsius) ". IsConversionSelection tests the raw selection, CleanConversionValue
 * brings it into the form that IsConversionValue tests, and ConversionText looks up the formula by
 * code and builds the phrase. The two tables are tied together only by their code strings.
 */
#include "compose/unit_conversion.h"

#include <cmath>
#include <cstdio>

// Each code must also stand in kFormulas, otherwise ConversionText returns an empty string. The
// ids do not follow the order of the rows, so don't work out one from the other.
const ConversionRow ConversionRows[20] = {
    {9302, "Fahrenheit to Celsius", "F2C"},
    {9303, "Celsius to Fahrenheit", "C2F"},
    {9312, "USA Gallons to Liters", "USAG2L"},
    {9313, "Liters to USA Gallons", "L2USAG"},
    {9314, "UK Gallons to Liters", "UKG2L"},
    {9315, "Liters to UK Gallons", "L2UKG"},
    {9316, "Pounds to Kilograms", "P2K"},
    {9317, "Kilograms to Pounds", "K2P"},
    {9318, "Ounces to Grams", "O2G"},
    {9319, "Grams to Ounces", "G2O"},
    {9320, "Acres to Hectares", "A2H"},
    {9321, "Hectares to Acres", "H2A"},
    {9304, "Miles to Kilometers", "M2K"},
    {9305, "Kilometers to Miles", "K2M"},
    {9306, "Yards to Meters", "Y2M"},
    {9307, "Meters to Yards", "M2Y"},
    {9308, "Feet to Meters", "F2M"},
    {9309, "Meters to Feet", "M2F"},
    {9310, "Inches to Centimeters", "I2C"},
    {9311, "Centimeters to Inches", "C2I"},
};

namespace {

// Times and Divided let both directions of a pair share one factor. Temperature ignores the factor
// and is worked out in ConversionText.
enum class Rule { Temperature, Times, Divided };
// When the second phrase is the singular one.
enum class Singular { Never, SmallX, SmallXOrY };

// The phrases carry their own blanks and brackets: `first` follows the value and opens the
// bracket, `second` follows the result and closes it.
struct Formula {
    const char* code;
    Rule rule;
    float factor;
    const char* first[2];   // x < 2, else
    const char* second[2];  // singular, else
    Singular singular;
};

// With Singular::Never only the second of the `second` phrases is used, so both are given the same
// text.
constexpr Formula kFormulas[] = {
    {"F2C", Rule::Temperature, 0, {" degrees Fahrenheit (", " degrees Fahrenheit ("}, {" Celsius) ", " Celsius) "}, Singular::Never},
    {"C2F", Rule::Temperature, 0, {" degrees Celsius (", " degrees Celsius ("}, {" Fahrenheit) ", " Fahrenheit) "}, Singular::Never},
    {"USAG2L", Rule::Times, 3.785411784f, {" USA gallon (", " USA gallons ("}, {" liters) ", " liters) "}, Singular::Never},
    {"L2USAG", Rule::Divided, 3.785411784f, {" liter (", " liters ("}, {" USA gallon) ", " USA gallons) "}, Singular::SmallXOrY},
    {"UKG2L", Rule::Times, 4.54609f, {" UK gallon (", " UK gallons ("}, {" liters) ", " liters) "}, Singular::Never},
    {"L2UKG", Rule::Divided, 4.54609f, {" liter (", " liters ("}, {" UK gallon) ", " UK gallons) "}, Singular::SmallXOrY},
    {"P2K", Rule::Times, 0.45359237f, {" pound (", " pounds ("}, {" kilogram) ", " kilograms) "}, Singular::SmallXOrY},
    {"K2P", Rule::Divided, 0.45359237f, {" kilogram (", " kilograms ("}, {" pounds) ", " pounds) "}, Singular::Never},
    {"O2G", Rule::Times, 28.349523125f, {" ounce (", " ounces ("}, {" grams) ", " grams) "}, Singular::Never},
    {"G2O", Rule::Divided, 28.349523125f, {" gram (", " grams ("}, {" ounce) ", " ounces) "}, Singular::SmallX},
    {"A2H", Rule::Times, 0.40468564224f, {" acre (", " acres ("}, {" hectare) ", " hectares) "}, Singular::SmallXOrY},
    {"H2A", Rule::Divided, 0.40468564224f, {" hectare (", " hectares ("}, {" acres) ", " acres) "}, Singular::Never},
    {"M2K", Rule::Times, 1.609344f, {" mile (", " miles ("}, {" kilometer) ", " kilometers) "}, Singular::SmallX},
    {"K2M", Rule::Divided, 1.609344f, {" kilometer (", " kilometers ("}, {" mile) ", " miles) "}, Singular::SmallX},
    {"Y2M", Rule::Times, 0.9144f, {" yard (", " yards ("}, {" meter) ", " meters) "}, Singular::SmallX},
    {"M2Y", Rule::Divided, 0.9144f, {" meter (", " meters ("}, {" yards) ", " yards) "}, Singular::Never},
    {"F2M", Rule::Times, 0.3048f, {" foot (", " feet ("}, {" meter) ", " meters) "}, Singular::SmallX},
    {"M2F", Rule::Divided, 0.3048f, {" meter (", " meters ("}, {" feet) ", " feet) "}, Singular::Never},
    {"I2C", Rule::Times, 2.54f, {" inch (", " inches ("}, {" centimeters) ", " centimeters) "}, Singular::Never},
    {"C2I", Rule::Divided, 2.54f, {" centimeter (", " centimeters ("}, {" inch) ", " inches) "}, Singular::SmallXOrY},
};

// An empty text passes, and so does one of signs alone, such as "-.": only the characters are
// tested, not their order.
bool OnlyOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

}  // namespace

bool IsConversionSelection(std::string_view text) { return OnlyOf(text, "0123456789.,- "); }

// Makes the decimal comma a point and closes up blanks: "1 234,5" becomes "1234.5".
std::string CleanConversionValue(std::string_view text) {
    std::string cleaned;
    for (char c : text) {
        if (c == ' ') continue;
        cleaned += c == ',' ? '.' : c;
    }
    return cleaned;
}

bool IsConversionValue(std::string_view cleaned) { return OnlyOf(cleaned, "0123456789.-"); }

// Reads an optional minus, digits and one point, and stops at the first character that doesn't
// fit: "12.5.3" gives 12.5 and "5-3" gives 5. Without any digits the result is 0.
float LeadingNumber(std::string_view text) {
    size_t i = 0;
    std::string number;
    if (i < text.size() && text[i] == '-') number += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            number += c;
        } else if (c == '.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    return static_cast<float>(std::strtod(number.c_str(), nullptr));
}

// One decimal at most, and no zero before the point: 0.621 gives ".6", -0.5 gives "-.5" and 100
// gives "100". Ties go to the even digit, so 0.25 gives ".2". A plain "0" keeps its zero, as only
// "0." and "-0." are shortened.
std::string ConversionNumberText(double y) {
    double rounded = std::nearbyint(y * 10) / 10;  // the default rounding mode: ties to even
    if (rounded == 0) rounded = 0;                  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", rounded);
    std::string text = buffer;
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    return text;
}

std::string ConversionText(const std::string& code, const std::string& value) {
    for (const Formula& f : kFormulas) {
        if (code != f.code) continue;
        const float x = LeadingNumber(value);
        float y = 0;
        switch (f.rule) {
        case Rule::Temperature:
            // Only "F2C" and "C2F" have this rule, so anything but "F2C" is Celsius to Fahrenheit.
            y = code == "F2C" ? static_cast<float>((x - 32.0f) * 5.0f / 9.0f) : 32.0f + x * 1.8f;
            break;
        case Rule::Times: y = x * f.factor; break;
        // The reciprocal is taken and multiplied in double and narrowed to float once at the end.
        case Rule::Divided: y = static_cast<float>(x * (1.0 / static_cast<double>(f.factor))); break;
        }
        // Below 2 counts as singular, which takes in fractions, zero and negative numbers.
        const bool smallX = x < 2, smallY = y < 2;
        // "P2K" with "3" gives y of about 1.36, and SmallXOrY makes it "3 pounds (1.4 kilogram) ".
        // "Y2M" with "2" gives about 1.83, but SmallX looks at x alone: "2 yards (1.8 meters) ".
        const bool singular = f.singular == Singular::SmallX ? smallX : f.singular == Singular::SmallXOrY && (smallX || smallY);
        return value + f.first[smallX ? 0 : 1] + ConversionNumberText(y) + f.second[singular ? 0 : 1];
    }
    return "";
}
