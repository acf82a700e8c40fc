/*
 * Builds the end of a message as one HTML string in a fixed order: mail link, home-page snippet,
 * spacer, tag line, advertisement. ClosingLines adds the parts its settings ask for, and a helper
 * with nothing to show returns an empty string or a bare break. The tag line is both read and
 * written back, so the caller's copy changes too.
 */
#include "send/closing_lines.h"

#include <algorithm>

#include "text/text_util.h"

namespace {

std::string MailMeLine(const ClosingLinesInput& in) {
    const std::string& p = in.mailToPosition;
    // A position other than "R" or "C", an empty or lower-case one too, gives left.
    const char* align = p == "R" ? "right" : p == "C" ? "center" : "left";
    return std::string("<div align=") + align + "><a href=\"mailto:" + ansi::EscapeHtml(in.yourAddress) +
           "\"><img alt=\"Mail me...\" src=\"" + in.mailToPicture + "\" border=\"0\"></a></div>\r\n";
}

std::string HomePageLine(const ClosingLinesInput& in) {
    if (in.simpleQuoteBoxes && ansi::FindNoCase(in.homePage, "<script") != ansi::npos) return "";
    std::string snippet = ansi::Trim(in.homePage);
    if (snippet.empty()) return "";
    std::replace(snippet.begin(), snippet.end(), '\xFF', '"');
    return "<div><font size=\"1\">" + snippet + "</font></div>\r\n";
}

std::string TagLineLines(const ClosingLinesInput& in, std::string& tagLine) {
    if (ansi::Upper(in.themeName) == "PLAIN TEXT") tagLine.clear();
    if (ansi::Trim(tagLine).empty()) return "<br />\r\n";
    std::string t;
    for (char c : tagLine) t += c == '"' ? '\'' : c == '>' ? '}' : c == '<' ? '{' : c;
    // The incoming tag line may already have its plus signs, so they come off before new ones go
    // on: "+++ a<b +++" becomes "a{b", then "+++ a{b +++".
    t = ansi::Strip(t, " +");
    tagLine = t.empty() ? t : "+++ " + t + " +++";
    return "<br /><font face=\"MS Sans Serif\" size=\"1\" color=#" + in.color + ">\r\n"
           "<marquee style=\" top:0px; left:0px; position:relative; z-index:+1\" scrollamount=2 scrolldelay=50"
           " direction=left behavior=scroll width=" + std::to_string(TagLineWidth(tagLine)) + "% >\r\n" +
           tagLine + "</marquee></font><br />\r\n";
}

// The program's line: its logo and title, centred, in small type.
std::string AdvertisementLine(const ClosingLinesInput& in) {
    return "<div align=\"center\"><img src=\"" + in.logoPath + "\" border=\"0\" alt=\"\" align=\"middle\"> "
           "<font size=\"1\">" + ansi::EscapeHtml(in.programTitle) + "</font></div>\r\n";
}

}  // namespace

int TagLineWidth(const std::string& tagLine) {
    // The length includes the plus signs, as TagLineLines rewraps first: 11 characters give 20, 45
    // stay 45, 100 give 60.
    return static_cast<int>(std::clamp<size_t>(tagLine.size(), 20, 60));
}

std::string ClosingLines(const ClosingLinesInput& in, std::string& tagLine) {
    std::string lines;
    if (in.mailToPicture.find('.') != std::string::npos) lines += MailMeLine(in);
    lines += HomePageLine(in);
    if (!in.noAdLine && in.pushAdDown) lines += "<div id=PushAdDown style=\"height:10000px\"> </div>";
    lines += TagLineLines(in, tagLine);
    if (!in.noAdLine) lines += AdvertisementLine(in);
    return lines;
}
