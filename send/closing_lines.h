#pragma once
// The lines that end a themed message: the Mail-Me picture, the home-page snippet, the bottom
// spacer, the tag line and the advertisement line. Pure text work; builds natively.
#include <string>

struct ClosingLinesInput {
    std::string mailToPicture;   // the Mail-Me picture's path; empty for none
    std::string mailToPosition;  // "L", "C" or "R"
    std::string yourAddress;     // the sender's address, for the Mail-Me link
    std::string homePage;        // the theme's snippet; the character 255 stands for a double quote
    bool simpleQuoteBoxes = false;  // the text has a script of its own: a snippet with one is dropped
    bool noAdLine = false;
    bool pushAdDown = false;
    std::string color;           // the text colour, six hexadecimal digits
    std::string themeName;
    std::string logoPath;        // the logo picture of the advertisement line
    std::string programTitle;
};

// The closing lines, each ending in CR LF (the spacer has no line end of its own). `tagLine`
// (the message's tag line, "+++ " tag " +++") is left as the marquee shows it: emptied for the
// "Plain Text" theme, its angle brackets and double quotes made harmless, rewrapped.
std::string ClosingLines(const ClosingLinesInput& in, std::string& tagLine);

// The tag line's marquee width in percent of the page: its length, held between 20 and 60.
int TagLineWidth(const std::string& tagLine);
