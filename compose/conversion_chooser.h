#pragma once
// The chooser of the Conversion command: twenty conversion buttons, a value field and the
// Money, World Time and Calculator buttons.
#include <windows.h>
#include <string>

struct ConversionChoice {
    int DialogConfirmed = 0;      // closed with a conversion and a valid value
    std::string DialogChoice;     // a conversion code, "MONEY", "TIME", or empty for Cancel
    std::string ConversionValue;  // the value as last checked: commas turned into points, no blanks
};

namespace ConversionId {
enum : int { Title = 9301, ValueLabel = 9322, Value = 9325, Cancel = 9328, Money = 9329, WorldTime = 9330, Calculator = 9331 };
}

// Runs the chooser modally over the owner, its value field starting with `value`. Invalid values
// are reported with boxes over `boxOwner` (the compose window).
ConversionChoice ChooseConversion(HWND owner, const std::string& value, HWND boxOwner);
