#include "send/page_movement.h"

#include <string_view>

#include "text/text_util.h"

namespace {

using sv = std::string_view;
constexpr size_t npos = std::string::npos;
const char* const Q = "\"";

// The next occurrence at or after a position, remembered: while the positions asked for only
// grow, the text is read once whatever the number of questions.
class NextFinder {
public:
    NextFinder(sv text, sv pattern) : text_(text), pattern_(pattern) {}
    size_t From(size_t pos) {
        if (!asked_ || pos < lastPos_ || (found_ != npos && found_ < pos))
            found_ = ansi::FindNoCase(text_, pattern_, pos);
        asked_ = true;
        lastPos_ = pos;
        return found_;
    }

private:
    sv text_, pattern_;
    bool asked_ = false;
    size_t lastPos_ = 0, found_ = npos;
};

bool IdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the run of id characters that starts at `from` ends.
size_t IdRunEnd(sv text, size_t from, size_t limit) {
    while (from < limit && IdChar(text[from])) ++from;
    return from;
}

// "FIT_" and at least one more id character, nothing else, and no longer than a script name may
// be: the id goes into script as it is.
bool TakenId(sv id) { return id.size() > 4 && id.size() <= MaxTableIdLength && IdRunEnd(id, 4, id.size()) == id.size(); }

TableBackground Entry(std::string id, std::string picture) {
    std::string step = id.size() > 13 ? id.substr(13) : "";
    if (step.empty() || step.find_first_not_of("0123456789") != npos) step = "1";
    return {std::move(id), std::move(step), std::move(picture)};
}

std::string DirectionCode(const std::string& id) { return id.size() > 11 ? id.substr(11) : ""; }

// The letter rules of a table that has a direction of its own.
void LetterMoves(std::vector<std::string>& lines, const TableBackground& e) {
    const std::string code = DirectionCode(e.id), h = e.id + "H", v = e.id + "V";
    if (code.find('R') != npos) lines.push_back(h + "=" + h + "+" + e.step);
    if (code.find('L') != npos) lines.push_back(h + "=" + h + "-" + e.step);
    if (code.find('D') != npos) lines.push_back(v + "=" + v + "+" + e.step);
    if (code.find('U') != npos) lines.push_back(v + "=" + v + "-" + e.step);
}

// The tables of the message text: each "FIT_" inside a tag that a later ">" closes.
void GatherFromText(const std::string& text, TableBackgrounds& out,
                    const std::function<bool(const std::string&)>& fileExists) {
    NextFinder fit(text, "FIT_"), tagEnd(text, ">"), blank(text, " "), background(text, "background="),
        open(text, Q), close(text, Q);
    size_t run = 0;  // the end of the last run of id characters, shared by hits inside it
    for (size_t at = fit.From(0); at != npos; at = fit.From(at + 1)) {
        const size_t end = tagEnd.From(at);
        if (end == npos) break;
        // The id is the tag text up to its first blank, else up to its first CR LF, else all of
        // it; taken only when that is the run of id characters after "FIT_".
        if (at + 4 >= run) run = IdRunEnd(text, at + 4, end);
        const size_t firstBlank = blank.From(run);
        const bool taken = run > at + 4 && run - at <= MaxTableIdLength &&
                           (firstBlank < end ? firstBlank == run : run == end || sv(text).substr(run, 2) == "\r\n");
        if (!taken) continue;
        std::string picture;
        const size_t b = background.From(at);
        if (b < end) {
            const size_t q1 = open.From(b + 11);
            const size_t q2 = q1 < end ? close.From(q1 + 1) : npos;
            if (q2 < end) picture = text.substr(q1 + 1, q2 - q1 - 1);
            if (!picture.empty() && !fileExists(picture)) picture.clear();
        }
        out.entries.push_back(Entry(text.substr(at, run - at), picture));
        out.textHasTables = true;
    }
}

// The tables of the full-screen block, whose tags run over several lines: the id to the end of
// its line (cut at a blank), the picture on a later "background=" line before the tag's ">".
void GatherFromBlock(const std::string& block, TableBackgrounds& out,
                     const std::function<bool(const std::string&)>& fileExists) {
    NextFinder fit(block, "FIT_"), lineEnd(block, "\r\n"), tagEnd(block, ">"), background(block, "background=");
    for (size_t from = 0, at; (at = fit.From(from)) != npos;) {
        const size_t eol = lineEnd.From(at);
        if (eol == npos) break;
        std::string id = block.substr(at, eol - at);
        id = id.substr(0, id.find(' '));
        std::string picture;
        const size_t end = tagEnd.From(eol);
        if (end != npos) {
            const size_t b = background.From(eol);
            if (b < end) {
                const size_t stop = lineEnd.From(b + 11);
                if (stop < end) {
                    picture = ansi::Strip(ansi::Lower(sv(block).substr(b + 11, stop - b - 11)), "\" ");
                    if (!picture.empty() && !fileExists(picture)) picture.clear();
                }
            }
        }
        if (TakenId(id)) out.entries.push_back(Entry(std::move(id), picture));
        from = end != npos ? end : eol;
    }
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string PictureUrl(size_t i) { return "=\"URL(\"&TableBkg" + std::to_string(i) + ".src&\")\""; }

}  // namespace

TableBackgrounds TableBackgroundPictures(const std::string& text, const std::string& fullScreenBlock,
                                         const std::string& quotedStationery,
                                         const std::function<bool(const std::string&)>& fileExists) {
    TableBackgrounds out;
    if (!quotedStationery.empty()) {
        const size_t quote = ansi::FindNoCase(text, "[QUOTE]");
        if (quote != npos && ansi::FindNoCase(text, "[UNQUOTE]", quote + 7) != npos)
            out.entries.push_back(Entry("FIT_QUOTES_NN1", quotedStationery));
    }
    GatherFromText(text, out, fileExists);
    GatherFromBlock(fullScreenBlock, out, fileExists);
    return out;
}

std::string HiddenTablePictures(const TableBackgrounds& tables) {
    if (tables.entries.empty()) return "";
    std::vector<std::string> lines = {"<!-- *** Start of Ostra Mail Table Background Images *** -->"};
    for (size_t i = 0; i < tables.entries.size(); ++i)
        lines.push_back("<img id=\"TableBkg" + std::to_string(i + 1) + "\" src=\"" + tables.entries[i].picture +
                        "\" style=\"left:-2000px; top:-2000px; position:absolute\">");
    lines.push_back("<!-- *** End of Ostra Mail Table Background Images *** -->");
    return Lines(lines);
}

std::string PageMovementScript(const BackgroundMovement& m, const TableBackgrounds& tables) {
    const bool moves = m.Moves(), fit = tables.textHasTables;
    if (!moves && tables.entries.empty()) return "";
    std::vector<std::string> lines = {"<script type=\"text/vbscript\">", "<!--"};
    if (moves) lines.push_back("DIM w, HPos, VPos, wW, wH, ScrollSwitch");
    if (fit)
        for (const TableBackground& e : tables.entries) lines.push_back("DIM " + e.id + "H, " + e.id + "V");
    if (moves) {
        lines.insert(lines.end(), {"Set w=document.body", "wW=w.clientWidth", "wH=w.offsetHeight",
                                   m.percentLeft == 0 ? "HPos=0" : "HPos=wW-" + std::to_string(m.width),
                                   m.percentTop == 0 ? "VPos=0" : "VPos=wH-" + std::to_string(m.height),
                                   "ScrollSwitch=0"});
    }
    if (fit)
        for (const TableBackground& e : tables.entries) {
            lines.push_back(e.id + "H=0");
            lines.push_back(e.id + "V=0");
        }
    lines.insert(lines.end(), {"SUB Window_OnLoad()", "On Error Resume Next"});
    for (size_t i = 0; i < tables.entries.size(); ++i)
        lines.push_back(tables.entries[i].id + ".style.backgroundimage" + PictureUrl(i + 1));
    if (moves || fit) {
        lines.insert(lines.end(), {"SetInterval \"MoveBG()\", 128", "End Sub", "Sub MoveBG()", "On Error Resume Next",
                                   "IF ScrollSwitch = 1 THEN", "  EXIT SUB", "END IF"});
        if (moves) {
            if (m.moveHorizontal == 1) lines.push_back("HPos=HPos-1");
            if (m.moveHorizontal == 2) lines.push_back("HPos=HPos+1");
            if (m.moveVertical == 1) lines.push_back("VPos=VPos-1");
            if (m.moveVertical == 2) lines.push_back("VPos=VPos+1");
            lines.push_back("document.body.style.backgroundPosition=HPos&\" \"&VPos");
        }
        if (fit)
            for (const TableBackground& e : tables.entries) {
                if (DirectionCode(e.id).find("NN") != npos) continue;
                LetterMoves(lines, e);
                lines.push_back(e.id + ".style.backgroundposition=" + e.id + "H&\" \"&" + e.id + "V");
            }
    }
    lines.insert(lines.end(), {"End Sub", "Sub Document_onclick()", "IF ScrollSwitch = 0 THEN", "  ScrollSwitch = 1",
                               "ELSE", "  ScrollSwitch = 0", "END IF", "END SUB", "-->", "</script>"});
    return Lines(lines);
}

std::vector<std::string> PopupTableMovementLines(const TableBackgrounds& tables) {
    std::vector<std::string> lines;
    for (const TableBackground& e : tables.entries) {
        if (DirectionCode(e.id).find("NN") != npos) {
            lines.push_back(e.id + "H=" + e.id + "H+1");
            lines.push_back(e.id + "V=" + e.id + "V+1");
        } else {
            LetterMoves(lines, e);
        }
        lines.push_back("PopupBody.all." + e.id + ".style.backgroundPosition=" + e.id + "H&\" \"&" + e.id + "V");
    }
    return lines;
}
