/*
 * Cuts the prepared block out of a message and writes the HTML and VBScript that show it in a
 * pop-up window. The pieces depend on each other through element ids: the head lines supply
 * PopupStyle, FullScreenClosing supplies PopUpScreen, and FullScreenScript adds CloseButton and
 * copies all three into the pop-up. FullScreenOpening leaves a division open that
 * FullScreenClosing ends, and its button calls the popOpen routine that the script defines.
 * Settings pass through small filters first, so that a value of the wrong form is written as
 * nothing.
 */
#include "send/full_screen.h"

#include <string_view>
#include <unordered_map>

#include "text/text_util.h"
#include "toolkit/color_text.h"

namespace {

using sv = std::string_view;
constexpr size_t npos = std::string::npos;

// Settings go into the page only in the form each place expects; anything else is written empty.
std::string Colour(uint32_t c) { return c <= 0xFFFFFF ? ColorToHex(c) : ""; }

// The value is trimmed and lower-cased before the comparison, so " Left" gives "left"; a value
// that is neither choice gives an empty string.
std::string OneOf(const std::string& value, const char* a, const char* b) {
    const std::string v = ansi::Lower(ansi::Trim(value));
    return v == a || v == b ? v : "";
}

// A distance: digits with an optional sign and decimal point.
std::string Distance(const std::string& value) {
    const std::string v = ansi::Trim(value);
    // A leading minus is stepped over, a plus is not accepted. "-12.5" passes unchanged, while
    // "5px", "1.2.3", "-" and an empty value give "".
    size_t i = !v.empty() && v[0] == '-' ? 1 : 0, digits = 0, points = 0;
    for (; i < v.size(); ++i) {
        if (v[i] >= '0' && v[i] <= '9') ++digits;
        else if (v[i] == '.' && points == 0) ++points;
        else return "";
    }
    return digits > 0 ? v : "";
}

std::string Unit(const std::string& value) { return OneOf(value, "%", "px"); }

// "bold 12pt 'Face'": the face without quotes, so that it stays inside its attribute and string.
std::string Font(int bold, int italic, int size, const std::string& face) {
    return std::string(bold != 0 ? "bold " : "normal ") + (italic != 0 ? "italic " : "") + std::to_string(size) +
           "pt '" + ansi::RemoveChars(ansi::ControlsToBlanks(face), "\"'") + "'";
}

std::string Caption(const std::string& text) { return ansi::EscapeHtml(ansi::ControlsToBlanks(text)); }

std::string Place(const std::string& side, const char* a, const char* b, const std::string& distance,
                  const std::string& unit) {
    // With "left", "10" and "%" this gives " left:10%;". A rejected side leaves " :10%;", a
    // declaration without a property, which browsers ignore.
    return " " + OneOf(side, a, b) + ":" + Distance(distance) + Unit(unit) + ";";
}

// The lines both buttons share after their font: colours and raised border.
void ButtonLook(std::vector<std::string>& lines, const FullScreenLook& l) {
    // These lines land inside a style attribute that the caller opened with its font line and
    // closes after the z-index, so none of them may hold a double quote.
    const std::string face = Colour(l.FSButtonColor);
    lines.push_back(" color:#" + Colour(l.FSButtonTextColor) + ";");
    lines.push_back(" background:#" + face + ";");
    for (const char* side : {"right", "top", "left", "bottom"})
        lines.push_back(std::string(" border-") + side + ":#" + face + " 3px outset;");
}

std::string ButtonFont(const FullScreenLook& l) {
    return Font(l.FSButtonBold, l.FSButtonItalic, l.FSButtonSize, l.FSButtonFace);
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Which entries' ids stand somewhere in the block (letter case ignored). Every such place starts
// at a "FIT_" and holds only id characters, so one walk of a tree of the ids from each "FIT_"
// reaches every id that stands there.
std::vector<bool> IdsInBlock(const std::string& block, const TableBackgrounds& tables) {
    // The tree is kept as one map of edges. The node number sits above the low eight bits that
    // hold the character, so each pair has its own key; 64 bits leave room for any 32-bit node.
    std::unordered_map<uint64_t, uint32_t> next;  // (node << 8 | character) -> node
    std::vector<uint32_t> idEnds;                 // the node where each entry's id ends
    uint32_t nodes = 1;
    for (const TableBackground& e : tables.entries) {
        uint32_t node = 0;
        for (char c : ansi::Lower(e.id)) {
            // Node 0 is the root, and `nodes` is the number the next new node gets; it counts up
            // only when the edge was new. "fit_1" makes nodes 1 to 5, and "fit_12" shares them and
            // adds node 6.
            auto [it, added] = next.try_emplace(uint64_t{node} << 8 | static_cast<unsigned char>(c), nodes);
            if (added) ++nodes;
            node = it->second;
        }
        // One end per entry, in the order of the entries, which keeps the result aligned with
        // them. An empty id ends at the root, which is never marked, so it counts as not found.
        idEnds.push_back(node);
    }
    std::vector<bool> reached(nodes);
    const std::string lower = ansi::Lower(block);
    // The search goes on one character after each hit, not after the id, so that no later start is
    // passed over.
    for (size_t at = lower.find("fit_"); at != npos && !next.empty(); at = lower.find("fit_", at + 1)) {
        uint32_t node = 0;
        for (size_t k = at; k < lower.size() && k - at < MaxTableIdLength; ++k) {
            auto it = next.find(uint64_t{node} << 8 | static_cast<unsigned char>(lower[k]));
            if (it == next.end()) break;
            node = it->second;
            // Each node on the way is marked, not just the last, so an id that begins a longer one
            // is found too: "FIT_12" in the block reaches the ends of both "FIT_1" and "FIT_12".
            reached[node] = true;
        }
    }
    std::vector<bool> found;
    for (uint32_t node : idEnds) found.push_back(reached[node]);
    return found;
}

}  // namespace

bool TakeFullScreenBlock(std::string& text, std::string& block) {
    static constexpr sv Start = "[startfsbody]", End = "[endfsbody]";
    const size_t start = ansi::FindNoCase(text, Start);
    if (start == npos) return false;
    // The end marker counts only after the start marker. Until both are found neither argument is
    // touched.
    const size_t end = ansi::FindNoCase(text, End, start + Start.size());
    if (end == npos) return false;
    // The content is copied out before the erase below, because the view points into `text`.
    block = ansi::Strip(sv(text).substr(start + Start.size(), end - start - Start.size()), "\n\r \"");
    // The line break before the block goes with it, so no empty line stays behind. In "Hi", CR LF,
    // block, "Bye" the start is 4 and the erase begins at 2, leaving "HiBye".
    const size_t from = start >= 2 && text.compare(start - 2, 2, "\r\n") == 0 ? start - 2 : start;
    text.erase(from, end + End.size() - from);
    return true;
}

std::vector<std::string> FullScreenHeadLines() {
    // The script reads the style element by its id, so the id must stay the same in both places.
    // Resuming on errors matters in a page without a BASE tag, where there is no first element to
    // change.
    return {"<style id=\"PopupStyle\">",
            "</style>",
            "<script type=\"text/vbscript\">",
            "<!--",
            "' Mini script to eliminate BASE tag Access Denied error from OE for popup scripts.",
            "' A base address added by the mail program makes the browser refuse the pop-up's",
            "' scripts; taking the href off the first BASE tag lets them run.",
            "' VBScript version.",
            "Set bs0 = document.all.tags(\"BASE\")",
            "on error resume next",
            "bs0(0).removeAttribute \"href\",0",
            "-->",
            "</script>"};
}

std::string FullScreenOpening(const FullScreenLook& l) {
    // The style attribute opened here stays open over the following lines and is closed by the
    // quote after the z-index.
    std::vector<std::string> lines = {"<button id=\"OpenPopUp\" style=\"font:" + ButtonFont(l) + ";"};
    ButtonLook(lines, l);
    lines.push_back(" position:absolute;");
    lines.push_back(Place(l.FSOpenLeftOrRight, "left", "right", l.FSOpenFromLeft, l.FSOpenFromLeftPerc));
    lines.push_back(Place(l.FSOpenTopOrBottom, "top", "bottom", l.FSOpenFromTop, l.FSOpenFromTopPerc));
    lines.insert(lines.end(), {" cursor:hand;", " z-index:100\"", " onclick=popOpen()>", Caption(l.FSOpenText),
                               "</button>", "<br />", "<div id=main>"});
    return Lines(lines);
}

std::string FullScreenClosing(const std::string& escapedBlock) {
    // The block goes in as it comes, so the caller must have prepared it as HTML. The division is
    // only a store from which the script copies the content.
    return "\r\n</div>\r\n<div id=PopUpScreen style=\"visibility:hidden\">\r\n" + escapedBlock + "</div>\r\n";
}

std::string FullScreenScript(const FullScreenLook& l, const std::string& block, const TableBackgrounds& tables,
                             const BackgroundMovement& m) {
    // A stationery setting without a dot counts as no picture.
    const bool popupPicture = l.FSStationery.find('.') != npos;
    std::vector<std::string> lines = {
        "<!-- *** Start of Ostra Mail Full Screen *** -->",
        "<img id=\"bkg\" style=\"visibility: hidden\" src=\"" +
            (popupPicture ? ansi::RemoveChars(ansi::ControlsToBlanks(l.FSStationery), "\"") : "") + "\">",
        "<div id=CloseButton style=\"display:none\">",
        "<button style=\"font:" + ButtonFont(l) + ";"};
    ButtonLook(lines, l);
    lines.push_back(" position:relative;");
    lines.push_back(Place(l.FSCLOSELeftOrRight, "left", "right", l.FSCLOSEFromLeft, l.FSCLOSEFromLeftPerc));
    lines.push_back(Place(l.FSCLOSETopOrBottom, "top", "bottom", l.FSCLOSEFromTop, l.FSCLOSEFromTopPerc));
    // The button is copied into the pop-up and clicked there, in a document of its own, so it
    // reaches the Popup variable of this page through parent.
    lines.insert(lines.end(), {" cursor:hand;", " z-index:100\"", " onclick=parent.Popup.hide()>",
                               Caption(l.FSCloseText), "</button>", "<br />", "</div>", "<script type=\"text/vbscript\">",
                               "<!--", "On Error Resume Next", "Dim OffsetX, OffsetY, SizeX, SizeY, Popupbody"});
    const bool moves = m.Moves();
    if (moves) lines.push_back("DIM XPos, YPos");
    // Each table gets two counters named after its id, so the id has to be usable as a VBScript
    // name: FIT_3 gives FIT_3H and FIT_3V.
    for (const TableBackground& e : tables.entries) lines.push_back("DIM " + e.id + "H, " + e.id + "V");
    if (moves) lines.insert(lines.end(), {"XPos=0", "YPos=0"});
    for (const TableBackground& e : tables.entries) {
        lines.push_back(e.id + "H=0");
        lines.push_back(e.id + "V=0");
    }
    lines.insert(lines.end(), {"OffsetX=0", "OffsetY=0", "Set Popup=window.createPopup()",
                               "Set PopupBody=Popup.document.body", "Set PopStyle=Popup.document.body.style",
                               "SizeX=window.parent.screen.availwidth", "SizeY=window.parent.screen.availheight"});
    if (m.stationery || popupPicture) lines.push_back("PopupBody.background=bkg.src");
    // This runs while the page loads, so the style element, the close button and the hidden
    // division must stand before the script. The last two lines begin popOpen, whose body goes on
    // below.
    lines.insert(lines.end(),
                 {"PopStyle.overflow=\"auto\"", "PopStyle.Color=\"#" + Colour(l.FSColor) + "\"",
                  "PopStyle.backgroundColor=\"#" + Colour(l.FSBackgroundColor) + "\"",
                  "PopStyle.font=\"" + Font(l.FSBold, l.FSItalic, l.FSSize, l.FSFace) + "\"",
                  "PopupBody.innerHtml=\"<div style='display:none'>\"+PopupStyle.innerHtml+\"</div>\"+"
                  "CloseButton.innerHTML+PopUpScreen.innerHtml",
                  "sub popOpen()", "Popup.show OffsetX, OffsetY, SizeX, SizeY"});
    const std::vector<bool> inBlock = IdsInBlock(block, tables);
    // Only tables that stand in the block are addressed, as the others have no element in the
    // pop-up. The picture number is the entry's place in the whole list, from 1: if only the third
    // table is in the block, it still uses TableBkg3.
    for (size_t i = 0; i < tables.entries.size(); ++i)
        if (inBlock[i])
            lines.push_back("popupbody.all." + tables.entries[i].id + ".style.backgroundimage=\"URL(\"&TableBkg" +
                            std::to_string(i + 1) + ".src&\")\"");
    if (moves || tables.textHasTables) {
        // The "end sub" here closes popOpen, and ScrollPU begins; without movement or tables
        // popOpen is closed by the final "End Sub" instead. The timer calls ScrollPU every 64
        // milliseconds, about 15 times a second.
        lines.insert(lines.end(), {"SetInterval \"ScrollPU()\", 64", "end sub", "Sub ScrollPU()", "On Error Resume Next"});
        if (moves) {
            // In either direction 1 counts down, 2 counts up and another value stands still. After
            // three ticks with moveHorizontal 1 and moveVertical 0 the position is "-3 0".
            if (m.moveHorizontal == 1) lines.push_back("XPos=XPos-1");
            if (m.moveHorizontal == 2) lines.push_back("XPos=XPos+1");
            if (m.moveVertical == 1) lines.push_back("YPos=YPos-1");
            if (m.moveVertical == 2) lines.push_back("YPos=YPos+1");
            lines.push_back("popupbody.style.backgroundPosition=XPos&\" \"&YPos");
        }
        if (tables.textHasTables) {
            const std::vector<std::string> moving = PopupTableMovementLines(tables);
            lines.insert(lines.end(), moving.begin(), moving.end());
        }
    }
    lines.insert(lines.end(), {"End Sub", "-->", "</script>"});
    return Lines(lines);
}
