// The spelling checker: a sorted word list held in memory and looked up by binary search, and
// a small modal dialog that walks through the unknown words of a text.
#define PWRSPELL_BUILD
#include "pwrspell.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Loading turns a UTF-8 word file into a lower-case ANSI index, and each check works on a private
// copy of the caller's text. The search and the dialog then take turns: FindNextUnknown records
// the place of an unknown word in a Check, the dialog shows it, and its buttons edit that Check
// and search on from behind the word. The dialog opens only when the first search finds something.
// A dictionary has to be loaded before a check, which otherwise just shows a message. The
// dictionary and the returned string are shared by all calls.
HINSTANCE g_module = nullptr;

constexpr char Header[] = "PWRSPELL WORDS 1";
constexpr size_t MaxSuggestions = 10;

// ---------------------------------------------------------------- the word list

// All words in one block, each ending in a zero byte, and their offsets in sorted order.
struct Dictionary {
    // Offsets instead of pointers stay right when the block moves: after "cat" and "dog" they are
    // 0 and 4.
    std::string words;
    std::vector<uint32_t> sorted;

    // Expects a lower-case word. The strcmp order here has to match the sort in LoadDictionary, or
    // the binary search misses words. lower_bound only gives the first entry not below the word,
    // hence the comparison afterwards.
    bool Has(const std::string& lowerWord) const {
        auto it = std::lower_bound(sorted.begin(), sorted.end(), lowerWord, [this](uint32_t at, const std::string& w) {
            return std::strcmp(words.c_str() + at, w.c_str()) < 0;
        });
        return it != sorted.end() && lowerWord == words.c_str() + *it;
    }
};
Dictionary g_dictionary;

std::string Lower(std::string s) {
    if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::string Upper(std::string s) {
    if (!s.empty()) CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// A UTF-8 word in the program's code page; false when the code page cannot spell it.
bool ToAnsi(const std::string& utf8, std::string& out) {
    // ASCII bytes mean the same in UTF-8 and in the ANSI code page, so such words need no
    // conversion.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out = utf8;
        return true;
    }
    // The first call only measures. Malformed UTF-8 makes it return 0, which rejects the word.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    BOOL lossy = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a missing character could become a look-alike without setting
    // lossy, and a misspelt word would enter the dictionary.
    int m = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), n, nullptr, 0, nullptr, &lossy);
    if (m <= 0 || lossy) return false;
    out.assign(static_cast<size_t>(m), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), n, out.data(), m, nullptr, &lossy);
    return !lossy;
}

bool ReadWholeFile(const char* path, std::string& bytes) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // The limit of 64 MiB also keeps the size within ReadFile's DWORD and the word offsets within
    // 32 bits.
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart < 64 * 1024 * 1024;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        // An empty file counts as read; a read that delivers fewer bytes than the size fails.
        ok = bytes.empty() || (ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                               got == bytes.size());
    }
    CloseHandle(h);
    return ok;
}

// Builds the new list in a local Dictionary and moves it into g_dictionary as the last step, so a
// failed load returns 0 and leaves the earlier words in place.
int LoadDictionary(const char* path) {
    std::string bytes;
    if (!path || !ReadWholeFile(path, bytes)) return 0;
    size_t eol = bytes.find('\n');
    std::string first = bytes.substr(0, eol);
    if (!first.empty() && first.back() == '\r') first.pop_back();
    if (first != Header) return 0;

    Dictionary d;
    d.words.reserve(bytes.size());
    std::vector<uint32_t> offsets;
    size_t at = eol == std::string::npos ? bytes.size() : eol + 1;
    std::string word;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || !ToAnsi(line, word)) continue;
        // Taken before the word is appended, so that it points to the word's first byte.
        offsets.push_back(static_cast<uint32_t>(d.words.size()));
        d.words += Lower(word);
        d.words += '\0';
    }
    // The file is sorted by its UTF-8 bytes; in the code page the order may differ.
    const char* base = d.words.c_str();
    std::sort(offsets.begin(), offsets.end(),
              [base](uint32_t a, uint32_t b) { return std::strcmp(base + a, base + b) < 0; });
    // Lower-casing can make two lines equal, such as "Polish" and "polish". unique drops only
    // neighbouring duplicates and so relies on the sort before it; the count returned is that of
    // distinct words.
    offsets.erase(std::unique(offsets.begin(), offsets.end(),
                              [base](uint32_t a, uint32_t b) { return std::strcmp(base + a, base + b) == 0; }),
                  offsets.end());
    d.sorted = std::move(offsets);
    if (d.sorted.empty()) return 0;
    g_dictionary = std::move(d);
    return static_cast<int>(g_dictionary.sorted.size());
}

// ---------------------------------------------------------------- words of a text

bool IsLetter(char c) { return IsCharAlphaA(c) != FALSE; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The next word at or after `from`: letters and digits, with apostrophes between letters.
bool NextWord(const std::string& text, size_t from, size_t& start, size_t& length) {
    // An apostrophe counts only inside a word with a letter after it: "don't" and "90's" are one
    // word each, while "dogs'" ends before the apostrophe. When no word is left, start and length
    // keep their old values.
    size_t i = from;
    while (i < text.size() && !IsLetter(text[i]) && !IsDigit(text[i])) ++i;
    if (i >= text.size()) return false;
    size_t j = i;
    while (j < text.size()) {
        if (IsLetter(text[j]) || IsDigit(text[j])) ++j;
        else if (text[j] == '\'' && j > i && j + 1 < text.size() && IsLetter(text[j + 1])) ++j;
        else break;
    }
    start = i;
    length = j - i;
    return true;
}

bool AllCapitals(const std::string& word) {
    int letters = 0;
    for (char c : word) {
        if (!IsLetter(c)) continue;
        if (!IsCharUpperA(c)) return false;
        ++letters;
    }
    // One capital is not enough, so that "I" or "A" is still looked up; characters that are not
    // letters do not count.
    return letters > 1;
}

// Words with digits and abbreviations in capitals are not checked.
bool NeedsNoCheck(const std::string& word) {
    return std::any_of(word.begin(), word.end(), IsDigit) || AllCapitals(word);
}

// Gives a suggestion the capitals of the word it replaces.
std::string LikeWord(const std::string& suggestion, const std::string& word) {
    // With the suggestion "the", "TEH" gives "THE" and "Teh" gives "The". Capitals already in the
    // suggestion are kept. The all-capitals case matters for Change All, whose replacements are
    // applied before such words are skipped.
    if (suggestion.empty() || word.empty()) return suggestion;
    if (AllCapitals(word)) return Upper(suggestion);
    std::string s = suggestion;
    if (IsCharUpperA(word[0])) CharUpperBuffA(s.data(), 1);
    return s;
}

// The order of the four groups decides which suggestions come first, since Suggestions keeps the
// first ten hits. "teh" yields 2 swaps, 3 drops, 78 replacements and 108 additions, 191 candidates
// in all; duplicates are left in.
void AddEdits(const std::string& w, std::vector<std::string>& out) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz'";
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        std::string s = w;
        std::swap(s[i], s[i + 1]);
        out.push_back(s);
    }
    for (size_t i = 0; i < w.size(); ++i) out.push_back(w.substr(0, i) + w.substr(i + 1));
    for (size_t i = 0; i < w.size(); ++i)
        for (const char* c = letters; *c; ++c)
            if (*c != w[i]) out.push_back(w.substr(0, i) + *c + w.substr(i + 1));
    // Runs up to and including w.size(), so that a letter can also be added at the end.
    for (size_t i = 0; i <= w.size(); ++i)
        for (const char* c = letters; *c; ++c) out.push_back(w.substr(0, i) + *c + w.substr(i));
}

// Known words one change away (swap, drop, replace or add a letter), else two changes away.
std::vector<std::string> Suggestions(const std::string& word) {
    std::string w = Lower(word);
    std::vector<std::string> oneAway;
    AddEdits(w, oneAway);
    std::vector<std::string> found;
    std::set<std::string> seen;
    // Keeps a candidate only while there is room, when it differs from the word, is in the
    // dictionary and was not taken before. The insertion into seen comes last, so it records
    // accepted words only.
    auto take = [&](const std::string& s) {
        if (found.size() < MaxSuggestions && s != w && g_dictionary.Has(s) && seen.insert(s).second)
            found.push_back(s);
    };
    for (const std::string& s : oneAway) take(s);
    // Editing every edit grows with the square of the length: 19 letters give 1071 first edits and
    // roughly a million second ones. Hence the length limit, and the early stop once the list is
    // full.
    if (found.empty() && w.size() < 20) {
        for (const std::string& s : oneAway) {
            std::vector<std::string> further;
            AddEdits(s, further);
            for (const std::string& f : further) take(f);
            if (found.size() >= MaxSuggestions) break;
        }
    }
    for (std::string& s : found) s = LikeWord(s, word);
    return found;
}

// ---------------------------------------------------------------- the check and its dialog

struct Check {
    // The working copy; every change is made here at once, so closing the dialog keeps what was
    // done.
    std::string text;
    size_t at = 0, length = 0;  // the unknown word being shown
    // Ignored words and the keys of replaceAll are lower case, so one choice covers all spellings
    // in capitals. Both last for a single SPELLCHECK call.
    std::set<std::string> ignored;
    std::map<std::string, std::string> replaceAll;
    std::string Word() const { return text.substr(at, length); }
};

// Moves to the next unknown word from `from`, applying Change All replacements on the way.
bool FindNextUnknown(Check& c, size_t from) {
    size_t start = 0, length = 0;
    while (NextWord(c.text, from, start, length)) {
        std::string word = c.text.substr(start, length), lower = Lower(word);
        auto replacement = c.replaceAll.find(lower);
        // Looked up before the other tests, so a Change All also reaches words in capitals. The
        // search goes on behind the inserted text, so a replacement that contains the word it
        // replaces cannot loop.
        if (replacement != c.replaceAll.end()) {
            std::string r = LikeWord(replacement->second, word);
            c.text.replace(start, length, r);
            from = start + r.size();
            continue;
        }
        from = start + length;
        if (NeedsNoCheck(word) || c.ignored.count(lower) || g_dictionary.Has(lower)) continue;
        c.at = start;
        c.length = length;
        return true;
    }
    // The text may have changed even when nothing unknown is left, so callers have to take c.text
    // back in this case too.
    return false;
}

HWND AddControl(HWND dlg, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                DWORD exStyle = 0) {
    HWND c = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dlg,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), g_module, nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return c;
}

// The order of creation is the tab order, and a label's access key goes to the control after it,
// so each label has to stay directly before its field.
void BuildDialog(HWND dlg) {
    AddControl(dlg, "STATIC", "Not in dictionary:", SS_LEFT, 10, 10, 100, 16, -1);
    AddControl(dlg, "STATIC", "", SS_LEFT | SS_NOPREFIX, 112, 10, 148, 16, PWS_WORD);
    // ES_NOHIDESEL keeps the word marked while the focus is in the replacement field.
    AddControl(dlg, "EDIT", "", ES_MULTILINE | ES_READONLY | ES_NOHIDESEL | WS_VSCROLL, 10, 28, 250, 46, PWS_CONTEXT,
               WS_EX_CLIENTEDGE);
    AddControl(dlg, "STATIC", "Change &to:", SS_LEFT, 10, 82, 100, 16, -1);
    AddControl(dlg, "EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, 10, 100, 250, 22, PWS_CHANGETO, WS_EX_CLIENTEDGE);
    AddControl(dlg, "STATIC", "&Suggestions:", SS_LEFT, 10, 130, 100, 16, -1);
    AddControl(dlg, "LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 10, 148, 250, 84, PWS_SUGGESTIONS,
               WS_EX_CLIENTEDGE);
    AddControl(dlg, "BUTTON", "&Ignore", BS_PUSHBUTTON | WS_TABSTOP, 272, 28, 84, 24, PWS_IGNORE);
    AddControl(dlg, "BUTTON", "I&gnore All", BS_PUSHBUTTON | WS_TABSTOP, 272, 56, 84, 24, PWS_IGNOREALL);
    AddControl(dlg, "BUTTON", "&Change", BS_DEFPUSHBUTTON | WS_TABSTOP, 272, 99, 84, 24, PWS_CHANGE);
    AddControl(dlg, "BUTTON", "Change A&ll", BS_PUSHBUTTON | WS_TABSTOP, 272, 127, 84, 24, PWS_CHANGEALL);
    AddControl(dlg, "BUTTON", "Close", BS_PUSHBUTTON | WS_TABSTOP, 272, 208, 84, 24, IDCANCEL);
    SendMessageA(dlg, DM_SETDEFID, PWS_CHANGE, 0);
}

// The line around the word, at most 60 characters on either side.
void ShowContext(HWND dlg, const Check& c) {
    // The right-hand limit counts from the start of the word, so an eight-letter word is followed
    // by at most 52 characters. Stopping at line ends keeps the excerpt on one line.
    size_t from = c.at, to = c.at + c.length;
    while (from > 0 && c.at - from < 60 && c.text[from - 1] != '\n' && c.text[from - 1] != '\r') --from;
    while (to < c.text.size() && to - c.at < 60 && c.text[to] != '\n' && c.text[to] != '\r') ++to;
    HWND context = GetDlgItem(dlg, PWS_CONTEXT);
    SetWindowTextA(context, c.text.substr(from, to - from).c_str());
    // Positions are relative to the excerpt: a word at 100 in an excerpt from 40 is selected from
    // 60.
    SendMessageA(context, EM_SETSEL, c.at - from, c.at - from + c.length);
    SendMessageA(context, EM_SCROLLCARET, 0, 0);
}

void ShowUnknownWord(HWND dlg, const Check& c) {
    std::string word = c.Word();
    SetDlgItemTextA(dlg, PWS_WORD, word.c_str());
    ShowContext(dlg, c);
    HWND list = GetDlgItem(dlg, PWS_SUGGESTIONS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::string> suggestions = Suggestions(word);
    for (const std::string& s : suggestions) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    if (!suggestions.empty()) SendMessageA(list, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the field is filled here. Without suggestions it
    // gets the unknown word itself for editing.
    SetDlgItemTextA(dlg, PWS_CHANGETO, suggestions.empty() ? word.c_str() : suggestions[0].c_str());
    HWND change = GetDlgItem(dlg, PWS_CHANGETO);
    SetFocus(change);
    SendMessageA(change, EM_SETSEL, 0, -1);
}

std::string ControlText(HWND dlg, int id) {
    HWND c = GetDlgItem(dlg, id);
    // One byte more for the terminating zero that GetWindowTextA writes; the resize then cuts the
    // string to the characters copied.
    std::string s(static_cast<size_t>(GetWindowTextLengthA(c)) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(c, s.data(), static_cast<int>(s.size()))));
    return s;
}

void MoveOn(HWND dlg, Check& c, size_t from) {
    if (FindNextUnknown(c, from)) ShowUnknownWord(dlg, c);
    else EndDialog(dlg, IDOK);
}

void CenterOver(HWND dlg, HWND owner) {
    // The client size in pixels that fits BuildDialog's layout: the buttons end at 272 + 84 = 356
    // and the list at 148 + 84 = 232, each with a margin of 10.
    RECT box = {0, 0, 366, 242};
    AdjustWindowRectEx(&box, static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dlg, GWL_EXSTYLE)));
    int w = box.right - box.left, h = box.bottom - box.top;
    RECT area;
    if (!owner || !GetWindowRect(owner, &area)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // A dialog 400 wide over an owner from 100 to 900 starts at 100 + (800 - 400) / 2 = 300;
    // negative results become 0.
    int x = std::max(0L, area.left + (area.right - area.left - w) / 2);
    int y = std::max(0L, area.top + (area.bottom - area.top - h) / 2);
    SetWindowPos(dlg, nullptr, x, y, w, h, SWP_NOZORDER);
}

struct DialogInput {
    Check* check;
    const char* title;
};

INT_PTR CALLBACK SpellProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    // Null until WM_INITDIALOG has stored the pointer, which is why that case works with
    // in->check.
    auto* c = reinterpret_cast<Check*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        auto* in = reinterpret_cast<DialogInput*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(in->check));
        SetWindowTextA(dlg, in->title ? in->title : "");
        BuildDialog(dlg);
        CenterOver(dlg, GetWindow(dlg, GW_OWNER));
        ShowUnknownWord(dlg, *in->check);
        return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
        WORD id = LOWORD(wp), code = HIWORD(wp);
        if (id == PWS_SUGGESTIONS && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            HWND list = GetDlgItem(dlg, PWS_SUGGESTIONS);
            LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (i != LB_ERR) {
                std::string s(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
                s.resize(static_cast<size_t>(SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(s.data()))));
                SetDlgItemTextA(dlg, PWS_CHANGETO, s.c_str());
            }
            // Posted, not sent, so the list box finishes handling the double click before the
            // change refills it.
            if (code == LBN_DBLCLK) PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(PWS_CHANGE, BN_CLICKED), 0);
            return TRUE;
        }
        // Enter and Esc also arrive with code 0, the value of BN_CLICKED; the notifications of the
        // edit fields stop here.
        if (code != BN_CLICKED) return FALSE;
        switch (id) {
        case PWS_IGNORE:
            MoveOn(dlg, *c, c->at + c->length);
            return TRUE;
        case PWS_IGNOREALL:
            c->ignored.insert(Lower(c->Word()));
            MoveOn(dlg, *c, c->at + c->length);
            return TRUE;
        case IDOK:
        case PWS_CHANGE:
        case PWS_CHANGEALL: {
            std::string replacement = ControlText(dlg, PWS_CHANGETO);
            // Has to come before the replacement below, because Word() reads the text at the old
            // position and length.
            if (id == PWS_CHANGEALL) c->replaceAll[Lower(c->Word())] = replacement;
            c->text.replace(c->at, c->length, replacement);
            // Skips the inserted text, which is not checked: 8 characters put at 10 continue the
            // search at 18. An empty replacement deletes the word.
            MoveOn(dlg, *c, c->at + replacement.size());
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

// An empty dialog template: the controls are created when the dialog starts.
struct alignas(4) EmptyTemplate {
    // The three zero words after the header mean no menu, the standard dialog class and no title.
    // Windows expects them directly behind it, on a DWORD-aligned template.
    DLGTEMPLATE head;
    WORD menu, windowClass, title;
};

}  // namespace

extern "C" int __stdcall SETDICTIONARY(const char* path) { return LoadDictionary(path); }

extern "C" const char* __stdcall SPELLCHECK(HWND owner, const char* text, const char* title, int options,
                                            int reserved) {
    // Static, so that the returned pointer outlives the call; the next call overwrites it. A null
    // text counts as empty.
    static std::string result;
    result = text ? text : "";
    if (g_dictionary.sorted.empty()) {
        MessageBoxA(owner, "The spelling dictionary is not loaded.", title ? title : "", MB_OK | MB_ICONEXCLAMATION);
        return result.c_str();
    }
    Check check;
    check.text = result;
    if (!FindNextUnknown(check, 0)) {
        result = check.text;
        return result.c_str();
    }
    EmptyTemplate t = {};
    t.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Only a provisional size in dialog units; CenterOver sets the final one.
    t.head.cx = 240;
    t.head.cy = 160;
    DialogInput in{&check, title};
    // Returns only after the dialog has closed, so check and in can live on the stack. The result
    // is not needed, because the changes are in check.text either way.
    DialogBoxIndirectParamA(g_module, &t.head, owner, SpellProc, reinterpret_cast<LPARAM>(&in));
    result = check.text;
    return result.c_str();
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
