/*
 * Makes the picker's decisions that need no window: which names are listed, how sort keys and size
 * texts are built, how marks change, how a picture fits its pane, what the preview pages contain
 * and which action belongs to an ending. The functions work on the values passed in and keep no
 * state between calls, so the window code reads its cells, calls them and writes the result back.
 * Row numbers start at 1 as in the grid, while the vectors behind them start at 0.
 */
#include "accessories/picker_files.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "text/text_util.h"
#include "toolkit/most_used_list.h"

namespace {

// The last n characters of the text, or all of it when it is shorter.
std::string Tail(const std::string& text, size_t n) { return text.size() <= n ? text : text.substr(text.size() - n); }

// The extension from the last dot on, lower case; "" without a dot.
std::string LowerExtension(const std::string& name) {
    // Only the last dot counts: "a.tar.GZ" gives ".gz".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : ansi::Lower(std::string_view(name).substr(dot));
}

// True when the extension is one of the dotted endings run together in `list` (a whole ending,
// so ".jp" is not taken for ".jpg").
bool IsOneOf(const std::string& extension, std::string_view list) {
    if (extension.empty()) return false;
    // Each turn cuts out one ending, from its dot up to the next dot or the end of the list. In
    // ".txt.tag" the first turn compares ".txt", the second ".tag". The list therefore has to
    // begin with a dot.
    for (size_t at = 0; at < list.size();) {
        size_t next = list.find('.', at + 1);
        if (next == std::string_view::npos) next = list.size();
        if (list.substr(at, next - at) == extension) return true;
        at = next;
    }
    return false;
}

long Round(double value) { return std::lround(value); }

// The leading number of a count text (blanks, a sign and digits), 0 when there is none.
long long CountValue(const std::string& text) {
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return 0;
    bool negative = false;
    if (text[at] == '-' || text[at] == '+') negative = text[at++] == '-';
    long long value = 0;
    // Once the value has reached 10^15, further digits are skipped, which keeps it below 10^16 and
    // clear of overflow. Reading stops at the first other character, so " -12x" gives -12.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (value < 1000000000000000LL) value = value * 10 + (text[at] - '0');
    return negative ? -value : value;
}

// The cells of a mark column: 1 Del, 2 Copy, 3 Move.
std::string& Cell(MarkCells& row, int column) { return column == 1 ? row.Del : column == 2 ? row.Copy : row.Move; }
const char* MarkOf(int column) { return column == 1 ? "Del" : column == 2 ? "Copy" : "Move"; }

// The row's other marks go.
void KeepOnly(MarkCells& row, int column) {
    for (int other = 1; other <= 3; ++other)
        if (other != column) Cell(row, other).clear();
}

const char* const Crlf = "\r\n";
const char* const BodyTag = "<body scroll=\"no\" style=\"margin-left:0px; margin-top:0px\">";

}  // namespace

// The last four characters of the name are looked up in the filter, so "photo.jpg" is listed when
// the filter holds ".jpg". The tail of a ".jpeg" name is "jpeg" without its dot, so a filter with
// ".jpg" lets such names in through a test of their own. The ".***.zip" filter lists all names but
// omail.db.
bool PickerListsName(const std::string& filter, const std::string& name) {
    const std::string lower = ansi::Lower(name);
    if (lower == "omail.db") return false;
    if (filter == ".***.zip") return true;
    if (!lower.empty() && ansi::FindNoCase(filter, Tail(lower, 4)) != ansi::npos) return true;
    return ansi::FindNoCase(filter, ".jpg") != ansi::npos && lower.size() >= 5 && Tail(lower, 5) == ".jpeg";
}

std::string SpeedReadSizeText(unsigned long long bytes) {
    // Tenths of a KB rounded to the nearest; a size is never half way between two tenths.
    unsigned long long whole = bytes / 1024;
    // Adding 512 before the division rounds to the nearest tenth. 1536 bytes leave 512, and (5120
    // + 512) / 1024 is 5, giving "1.5". 2040 bytes leave 1016, which comes to 10 tenths and is
    // carried over to give "2.0".
    unsigned long long tenths = ((bytes % 1024) * 10 + 512) / 1024;
    if (tenths == 10) {
        ++whole;
        tenths = 0;
    }
    // No zero is written before the point: 500 bytes give ".5".
    return (whole ? std::to_string(whole) : std::string()) + "." + std::to_string(tenths);
}

bool IsPreviewPicture(const std::string& name) { return IsOneOf(LowerExtension(name), ".png.gif.jpg.jpe.jpeg.wmf.bmp"); }

// Gives the last folder with its leading backslash, in lower case: "C:\Pics\Cats\" becomes
// "\cats". Without a backslash left, the whole text is returned, so "C:\" becomes "c:".
std::string PickerFolderLine(const std::string& folder) {
    std::string text = folder;
    if (!text.empty() && text.back() == '\\') text.pop_back();
    const size_t slash = text.rfind('\\');
    return ansi::Lower(slash == std::string::npos ? text : text.substr(slash));
}

std::string PickerSortKey(const std::string& name) {
    const size_t dot = name.rfind('.');
    // A blank sorts before letters and digits, so names without an extension come first.
    if (dot == std::string::npos) return "    " + name;
    return name.substr(dot + 1) + name.substr(0, dot);
}

int TypeAheadRow(const std::vector<std::string>& names, const std::string& typed) {
    // The box rests with a "?" in it, which may still stand beside the typed letters.
    const std::string key = ansi::Lower(ansi::Trim(ansi::RemoveChars(typed, "?")));
    if (key.empty()) return -1;
    // Compares just as many characters as were typed and takes the first name that is not below
    // them, so the names must be in ascending order. For "ca", "bird.gif" is passed over as "bi"
    // and "cat.jpg" is taken.
    for (size_t i = 0; i < names.size(); ++i)
        if (ansi::Lower(names[i]).substr(0, key.size()).compare(key) >= 0) return static_cast<int>(i) + 1;
    return 0;
}

void ClickMark(std::vector<MarkCells>& rows, int column, int row) {
    if (column < 1 || column > 3 || row < 1 || row > static_cast<int>(rows.size())) return;
    MarkCells& cells = rows[row - 1];
    std::string& cell = Cell(cells, column);
    // A second click on the same mark removes it; a click in another mark column replaces the
    // row's mark, so Copy on a row marked Del leaves just Copy.
    if (cell == MarkOf(column)) {
        cell.clear();
        return;
    }
    cell = MarkOf(column);
    KeepOnly(cells, column);
}

void DragMarks(std::vector<MarkCells>& rows, int column, int pressRow, int releaseRow) {
    if (column < 1 || column > 3 || pressRow == releaseRow) return;
    const int count = static_cast<int>(rows.size());
    // The run starts below the upper of the two rows and ends with the lower one, whichever way
    // the drag went: between rows 2 and 5 it is 3, 4 and 5. The limits keep the index inside the
    // vector when the drag ends outside the rows.
    const int lo = std::max(std::min(pressRow, releaseRow), 0);
    const int hi = std::min(std::max(pressRow, releaseRow), count);
    for (int r = lo + 1; r <= hi; ++r) {
        std::string& cell = Cell(rows[r - 1], column);
        // Each cell is flipped by itself, so a drag over a mixed run swaps marked and unmarked
        // rows.
        cell = cell == MarkOf(column) ? std::string() : std::string(MarkOf(column));
    }
    for (MarkCells& cells : rows)
        if (Cell(cells, column) == MarkOf(column)) KeepOnly(cells, column);
}

void DeleteKeyMark(std::vector<MarkCells>& rows, int row) {
    if (row < 1 || row > static_cast<int>(rows.size())) return;
    // Only the Del cell changes here; the Copy and Move cells of the row keep their text.
    std::string& del = rows[row - 1].Del;
    del = del == "Del" ? std::string() : std::string("Del");
}

// Scales a picture down, never up, keeping its proportions, and centres it. In a pane of 200 by
// 150, an 800 by 400 picture is bound by the width: 200 by 100 at 25 percent, with 25 above it. A
// 400 by 600 picture is bound by the height: 100 by 150 at 25 percent, with 50 to its left.
PreviewFit FitPicture(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight) {
    // A top-down bitmap reports a negative height; it shows at its real size.
    const double c = std::max(paneWidth, 0), b = std::max(paneHeight, 0);
    const double W = std::abs(pictureWidth), H = std::abs(pictureHeight);
    PreviewFit fit;
    auto shown = [&](double w, double h) {
        // The size is rounded before the margins are taken from it, so they suit the size that is
        // shown.
        fit.Width = static_cast<int>(Round(w));
        fit.Height = static_cast<int>(Round(h));
        fit.Left = static_cast<int>((c - fit.Width) / 2);
        fit.Top = static_cast<int>((b - fit.Height) / 2);
    };
    // In the branches below, the side divided by is larger than a pane side of at least 0, so a
    // picture side of 0 causes no division by zero.
    if (W <= c && H <= b) {
        shown(W, H);
        fit.Percent = 100;
    } else if (W > c && H <= b) {
        shown(c, H * c / W);
        fit.Percent = static_cast<int>(Round(c * 100 / W));
    } else if (W <= c) {
        shown(W * b / H, b);
        fit.Percent = static_cast<int>(Round(b * 100 / H));
    } else if (W < H ? W * b / H <= c : H * c / W > b) {
        // Fitted to the pane's height.
        shown(W * b / H, b);
        fit.Percent = static_cast<int>(Round(b * 100 / H));
    } else {
        // Fitted to the pane's width.
        shown(c, H * c / W);
        fit.Percent = static_cast<int>(Round(c * 100 / W));
    }
    return fit;
}

std::string PicturePreviewPage(const std::string& picturePath, const PreviewFit& fit, bool isLogo,
                               const std::string& pickerPath) {
    // Paths are escaped before they go into the page, because a file name may hold "&", which HTML
    // would read as the start of an entity. The fit supplies both the size and the margins that
    // centre the picture.
    std::string page = std::string("<html>") + Crlf + "<head>" + Crlf + "</head>" + Crlf + BodyTag + Crlf;
    page += "<img src=\"" + ansi::EscapeHtml(picturePath) + "\" width=" + std::to_string(fit.Width) +
            " height=" + std::to_string(fit.Height) + " border=0 style=\"margin-left:" + std::to_string(fit.Left) +
            "px; margin-top:" + std::to_string(fit.Top) + "px\">" + Crlf;
    const char* const hintStyle =
        "<span style=\"font-family:Arial; font-size:7pt;  color:#FF0000;  font-weight:normal; font-style:normal; "
        "bottom:0px; left:45px; position:Absolute\">";
    if (!isLogo) {
        page += "<span style=\"color:#000000;background-COLOR:#FFFFFF; font-size:8pt;right:0px; bottom:0px; "
                "position:Absolute\"> " +
                std::to_string(fit.Percent) + "%</span>" + Crlf;
    } else {
        // The hint under the logo depends on the selected file, not on the logo's own path. Case
        // is ignored, and ".htm" also matches ".html".
        auto holds = [&](const char* ending) { return ansi::FindNoCase(pickerPath, ending) != ansi::npos; };
        if (holds(".mid") || holds(".wav")) {
            page += std::string(hintStyle) + "Right-Click to play...</span>" + Crlf;
        } else {
            for (const char* ending : {".omf", ".zip", ".txt", ".tag", ".imf", ".htm"}) {
                if (!holds(ending)) continue;
                page += std::string(hintStyle) + "Right-Click to see...</span>" + Crlf;
                // One hint is enough, even when the path holds several of the endings.
                break;
            }
        }
    }
    return page + "</body></html>" + Crlf;
}

std::string SoundPreviewPage(const std::string& soundPath, const std::string& recPicturePath) {
    const size_t slash = soundPath.rfind('\\');
    // The part after the last backslash is what scrolls across the page; a path without a
    // backslash gives an empty name.
    const std::string name = slash == std::string::npos ? std::string() : soundPath.substr(slash + 1);
    std::string page = std::string("<html><head>") + Crlf;
    page += std::string("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">") + Crlf;
    page += std::string("<meta content = \"Ostra Mail VOVU sound preview\" name=\"OriginalGenerator\">") + Crlf;
    page += std::string("</head>") + Crlf + BodyTag + Crlf;
    page += "<bgsound src=\"" + ansi::EscapeHtml(soundPath) + "\" volume=-100>" + Crlf;
    page += "<img src=\"" + ansi::EscapeHtml(recPicturePath) +
            "\" width=210px height=50px border=0 style=\"left:0px; top:0px; position:absolute; z-index:-10\">" + Crlf;
    page += "<span STYLE=\"FONT-family:Arial; font-size:8pt; color:#00FF00\"><marquee style=\"top:20px; left:25px; "
            "position:absolute; color:#00FF00; background-color:#000000; z-index:1\" behavior=Scroll direction=Left "
            "width=160px scrollamount=1 scrolldelay=50>" +
            ansi::EscapeHtml(name) + "</marquee></span>" + Crlf;
    return page + "</body></html>" + Crlf;
}

// Lower case and no closing backslash make "C:\Pics\" and "c:\pics" count as one folder.
// FolderUsesAfterSelect compares keys exactly, so a key has to be built here.
std::string UsedFolderKey(const std::string& folder) {
    std::string key = ansi::Lower(folder);
    if (!key.empty() && key.back() == '\\') key.pop_back();
    return WithDriveBackslash(key);
}

std::string FolderUsesAfterSelect(const std::string& fileBytes, const std::string& key) {
    std::vector<FolderUse> records = ParseFolderUses(fileBytes);
    if (records.empty()) return FolderUseLines({{key, "1"}});
    auto found = std::find_if(records.begin(), records.end(), [&](const FolderUse& r) { return r.Folder == key; });
    if (found != records.end())
        found->Count = std::to_string(CountValue(found->Count) + 1);
    else
        records.push_back({key, "1"});
    if (records.size() > 10) {
        // The lowest count among the first ten, the upper one on a tie; a later line never goes.
        size_t lowest = 0;
        for (size_t i = 1; i < 10; ++i)
            if (CountValue(records[i].Count) < CountValue(records[lowest].Count)) lowest = i;
        // The record is not erased here but passed on to FolderUseLines with a count of 0. When
        // ten records were there before, the new folder is the eleventh and out of the loop's
        // reach, so its count of 1 does not make it the one to go.
        records[lowest].Count = "0";
    }
    return FolderUseLines(records);
}

RightClickAction RightClickActionFor(const std::string& name) {
    const std::string ext = LowerExtension(name);
    if (IsOneOf(ext, ".psd.png.gif.jpg.jpe.wmf.bmp.tub.psp.pspimage.pspbrush")) return RightClickAction::Viewer;
    if (IsOneOf(ext, ".mid.wav")) return RightClickAction::Sound;
    if (IsOneOf(ext, ".htm.html")) return RightClickAction::Page;
    if (IsOneOf(ext, ".omc")) return RightClickAction::Card;
    if (IsOneOf(ext, ".txt.tag")) return RightClickAction::NotePad;
    if (IsOneOf(ext, ".cab.imi.imn.imw")) return RightClickAction::Choose;
    if (IsOneOf(ext, ".omf.imf")) return RightClickAction::LetterPackage;
    // A name without a dot also ends here, because its empty extension matches none of the lists.
    return RightClickAction::Explorer;
}

ViewAction ViewActionFor(const std::string& path) {
    // Looks at the last four characters, so ".html" needs a test on five. Endings not named here
    // go to the viewer, whereas a right click sends its unknown ones to the folder window.
    const std::string four = ansi::Lower(Tail(path, 4));
    if (four == ".exe" || four == ".com" || four == ".bat") return ViewAction::Nothing;
    if (four == ".htm" || ansi::Lower(Tail(path, 5)) == ".html") return ViewAction::Page;
    if (four == ".txt" || four == ".tag") return ViewAction::NotePad;
    if (four == ".zip") return ViewAction::Explorer;
    if (four == ".cab" || four == ".imi" || four == ".imn" || four == ".imw") return ViewAction::CloseKeeping;
    if (four == ".imf" || four == ".omf") return ViewAction::LetterPackage;
    return ViewAction::Viewer;
}
