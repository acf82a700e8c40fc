/*
 * Turns typed and stored texts into pieces of HTML, and writes the opening lines of a page from
 * them. The number and colour checks return either the accepted text or the caller's fallback,
 * which they pass on unchecked, so a fallback must itself fit the page. Messages are kept whole
 * and escaped, while font names are filtered character by character. No state is held between
 * calls; the head writer appends to the caller's string and leaves the body element open for what
 * follows.
 */
#include "cards/wizard_page_parts.h"

#include "cards/wizard_options.h"
#include "toolkit/color_text.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Line(std::string& page, std::string_view text) { page.append(text).append("\r\n"); }

}  // namespace

void FillEmptyWidthsAndPaddings(WizardSettingsValues& w) {
    for (int n = 0; n < WizardSlots; ++n) {
        // Only a truly empty text is replaced; a blank or malformed one stays as typed.
        if (w.Width[n].empty()) w.Width[n] = "0";
        if (w.Padding[n].empty()) w.Padding[n] = "0";
    }
}

std::string PageNumber(std::string_view text, std::string_view otherwise) {
    const std::string_view t = Trim(text);
    // At most nine digits keep the value within a 32-bit int: 999999999 passes, a tenth digit
    // gives the fallback. Leading zeros stay, and a sign fails the digit test below.
    if (t.empty() || t.size() > 9) return std::string(otherwise);
    for (char c : t)
        if (!IsDigit(c)) return std::string(otherwise);
    return std::string(t);
}

std::string PageSeconds(std::string_view text, std::string_view otherwise) {
    const std::string_view t = Trim(text);
    int digits = 0, points = 0;
    for (char c : t) {
        if (IsDigit(c)) ++digits;
        else if (c == '.') ++points;
        else return std::string(otherwise);
    }
    // "5." and ".5" pass; a lone "." has no digit and "1.2.3" has two points, so both give the
    // fallback.
    if (digits == 0 || points > 1 || t.size() > 9) return std::string(otherwise);
    return std::string(t);
}

std::string PageHexColor(std::string_view text, std::string_view otherwise) {
    // Nothing is trimmed here, so a blank at either end or a leading "#" gives the fallback.
    // Letter case is kept.
    if (text.size() != 6) return std::string(otherwise);
    for (char c : text)
        if (!IsDigit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return std::string(otherwise);
    return std::string(text);
}

// The comparison is exact, letter case and blanks included. With `outer` set the shorter list
// applies, so "Dashed" becomes "none" although the frames' list has it.
std::string PageBorderStyle(std::string_view text, bool outer) {
    for (std::string_view option :
         WizardOptions(outer ? WizardOptionGroup::OuterBorderStyles : WizardOptionGroup::BorderStyles))
        if (option == text) return std::string(option);
    return "none";
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of an entity just added is not escaped again.
    // Apostrophes pass unchanged, so the result belongs in text or in double-quoted attributes.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string PageFontFace(std::string_view face) {
    std::string out;
    // Letters, digits, blanks and a few marks only: an entity ("&#59;") or a CSS escape would
    // bring the dropped characters back inside the style attribute.
    for (char c : face) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == ' ' || c == '-' || c == '_' || c == ',' || c == '.';
        // Other characters are dropped without rejecting the name: "Comic (Sans)" gives "Comic
        // Sans". Bytes outside ASCII go too, so the result can be empty.
        if (plain) out += c;
    }
    return out;
}

std::string PageMessageLine(std::string_view message) {
    // Escaping must come before the breaks are added, or the "<br />" tags would themselves become
    // visible text.
    const std::string escaped = HtmlEscape(message);
    std::string out;
    for (size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '\r' || c == '\n') {
            // Steps over the LF of a CR LF pair so that it counts once: "a\r\n\r\nb" gets two
            // breaks, not four.
            if (c == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') ++i;
            out += "<br />";
        } else {
            out += c;
        }
    }
    return out;
}

void AppendWizardPageHead(std::string& page, const WizardSettingsValues& w, const WizardPageInput& in) {
    const std::string address(WizardWebAddress);
    Line(page, "<html>");
    Line(page, "<head>");
    Line(page, "<title> Ostra Mail HTML Slide Show Wizard... Visit " + address + " </title>");
    Line(page, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">");
    Line(page, "<meta content = \"Created using FREEWARE Ostra Mail VOVU - " + address + "\" NAME=\"OriginalGenerator\">");
    Line(page, "</head>");
    const ScrollbarColorSet& c = in.PageColors;
    // Both branches leave the style attribute and the body tag open; the border part below has to
    // close them on each of its two paths.
    if (c.Quick == 1) {
        Line(page, "<body style=\"scrollbar-face-color:#" + ColorToHex(c.QuickFace) + ";");
        Line(page, " scrollbar-base-color:#" + ColorToHex(c.QuickBase) + ";");
    } else {
        Line(page, "<body style=\"scrollbar-face-color:#" + ColorToHex(c.Face) + ";");
        Line(page, " scrollbar-arrow-color:#" + ColorToHex(c.Arrow) + ";");
        Line(page, " scrollbar-highlight-color:#" + ColorToHex(c.HiLight) + ";");
        Line(page, " scrollbar-3dlight-color:#" + ColorToHex(c.Light3D) + ";");
        Line(page, " scrollbar-shadow-color:#" + ColorToHex(c.Shadow) + ";");
        Line(page, " scrollbar-darkshadow-color:#" + ColorToHex(c.DarkShadow) + ";");
        Line(page, " scrollbar-track-color:#" + ColorToHex(c.Track) + ";");
    }
    const std::string frame = PageHexColor(in.FrameColorText, "");
    if (frame.empty()) {
        Line(page, "\">");
        return;
    }
    // With "FF0000", "Ridge" and "3" this is "FF0000 Ridge 3px", and each side's line puts the "#"
    // in front.
    const std::string border = frame + " " + PageBorderStyle(w.Style[0], true) + " " + PageNumber(w.Width[0], "0") + "px";
    Line(page, " border-left:#" + border + ";");
    Line(page, " border-top:#" + border + ";");
    Line(page, " border-right:#" + border + ";");
    Line(page, " border-bottom:#" + border + "\">");
}
