/*
 * Turns smiley codes into picture tags by running a fixed table of replacements over the text.
 * ApplySmileys takes the rows in table order, fills each template with the row's picture tag and
 * changes the text in place, so a replacement works on what the earlier ones left.
 */
#include "send/smileys.h"

#include "text/text_util.h"

namespace {

// One replacement: `to` spells the picture tag as "@" (or "#" for the tag with "BORDER="); with
// `atStart` only a text that begins with `from` changes, once.
struct Replacement {
    const char* from;
    const char* to;
    bool atStart = false;
};

struct PictureRow {
    SmileyPicture picture;
    std::initializer_list<Replacement> replacements;
};

// Order matters: the form with the line break stands before the bare one, which would otherwise
// use up the code and leave the break behind.
const PictureRow kRows[] = {
    {SmileyThink, {{":-/\r\n", "@<br />"}, {":-\\\r\n", "@<br />"}, {":-/", "@"}, {":-\\", "@"}}},
    {SmileyOh, {{":-o\r\n", "@<br />"}, {":-O\r\n", "@<br />"}, {":-o", "@"}, {":-O", "@"}}},
    {SmileyKiss, {{":-x\r\n", "@<br />"}, {":-X\r\n", "@<br />"}, {":-x", "@"}, {":-X", "@"}}},
    {SmileyLaugh,
     {{":)", "@", true},
      {" :)\r\n", " @<br />"},
      {" :)", " @"},
      {"\r\n:)\r\n", "<br />@<br />"},
      {"\r\n:)", "\r\n<br />@"},
      {":-)\r\n", "@<br />"},
      {":-)", "@"},
      {":-D\r\n", "@<br />"},
      {":-D", "@"}}},
    {SmileyCry, {{":'(\r\n", "@<br />"}, {":'(", "@"}, {";'(\r\n", "@<br />"}, {";'(", "@"}}},
    {SmileySad,
     {{":(", "#", true},
      {" :(\r\n", " @<br />"},
      {" :(", " @"},
      {"\r\n:(\r\n", " <br />@<br />"},
      {"\r\n:(", " <br />@"},
      {":-(\r\n", "@<br />"},
      {":-(", "@"},
      {";-(\r\n", "@<br />"},
      {";-(", "@"}}},
    {SmileyTongue, {{":-p\r\n", "@<br />"}, {":-P\r\n", "@<br />"}, {":-p", "@"}, {":-P", "@"}}},
    {SmileyWink,
     {{";-)\r\n", "@<br />"},
      {";-)", "@"},
      {";)", "#", true},
      {" ;)\r\n", " @<br />"},
      {" ;)", " @"},
      {"\r\n;)\r\n", "<br />@<br />"},
      {"\r\n;)", "\r\n<br />@"}}},
};

// The border text must end in "=", since the value follows it directly.
std::string PictureTag(const std::string& path, const char* border) {
    return "<img src=\"" + path + "\"" + border + "\"0\" alt=\"\" align=\"top\">";
}

}  // namespace

void ApplySmileys(std::string& text, const std::string (&paths)[SmileyPictureCount]) {
    for (const PictureRow& row : kRows) {
        const std::string img = PictureTag(paths[row.picture], " border="),
                          imgU = PictureTag(paths[row.picture], " BORDER=");
        for (const Replacement& r : row.replacements) {
            std::string to;
            // Only the template is searched for "@" and "#"; those characters in a picture's path
            // are copied as they are.
            for (const char* c = r.to; *c; ++c) to += *c == '@' ? img : *c == '#' ? imgU : std::string(1, *c);
            if (!r.atStart) {
                text = ansi::ReplaceAll(text, r.from, to);
            } else if (text.starts_with(r.from)) {
                text.replace(0, std::char_traits<char>::length(r.from), to);
            }
        }
    }
}
