/*
 * Works out where a new message goes and what its file is called. BracketFolderName takes a
 * sub-folder name from the subject; ChooseMessageFileName packs time, marks and subject into a
 * MessageFileName and passes it to NextFreeMessageFileName, which moves the time on until the
 * caller's test accepts the name. An empty result means no name could be made.
 */
#include "mailbox/message_names.h"

#include <string_view>

#include "text/text_util.h"
#include "mailbox/index_file.h"

std::string BracketFolderName(const std::string& safeSubject) {
    const size_t open = safeSubject.find('[');
    if (open == std::string::npos) return "";
    const size_t close = safeSubject.find(']', open + 1);
    if (close == std::string::npos) return "";
    std::string name;
    // "Re: [a/b] x" gives "[ab]": the brackets stay, the slash goes.
    for (char c : safeSubject.substr(open, close - open + 1)) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) continue;
        name += c;
    }
    name = ansi::Strip(name, " .");
    if (name == "." || name == "..") return "";
    return name;
}

std::string NextFreeMessageFileName(MessageFileName name, const std::function<bool(const std::string&)>& taken) {
    SYSTEMTIME st{};
    // A two-digit year is taken as 20xx, so 24 becomes 2024.
    st.wYear = static_cast<WORD>(name.Year < 100 ? 2000 + name.Year : name.Year);
    st.wMonth = static_cast<WORD>(name.Month);
    st.wDay = static_cast<WORD>(name.Day);
    st.wHour = static_cast<WORD>(name.Hour);
    st.wMinute = static_cast<WORD>(name.Minute);
    st.wSecond = static_cast<WORD>(name.Second);
    FILETIME ft;
    // An impossible date such as 31 February fails here.
    if (!SystemTimeToFileTime(&st, &ft)) return "";
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    for (int second = 0; second < 86400; ++second) {
        FILETIME at{t.LowPart, t.HighPart};
        if (!FileTimeToSystemTime(&at, &st)) return "";
        // All the parts are written back because one second more can change the date: 23:59:59 is
        // followed by 00:00:00 of the next day.
        name.Year = st.wYear;
        name.Month = st.wMonth;
        name.Day = st.wDay;
        name.Hour = st.wHour;
        name.Minute = st.wMinute;
        name.Second = st.wSecond;
        std::string text = FormatMessageFileName(name);
        if (!taken || !taken(text)) return text;
        // FILETIME counts in units of 100 nanoseconds, so this is one second.
        t.QuadPart += 10000000ULL;
    }
    return "";
}

std::string ChooseMessageFileName(char readMark, char flag, const std::string& safeSubject,
                                  const SYSTEMTIME& time, const std::function<bool(const std::string&)>& taken) {
    MessageFileName n;
    n.ReadMark = n.RepliedMark = readMark;
    n.Year = time.wYear;
    n.Month = time.wMonth;
    n.Day = time.wDay;
    n.Hour = time.wHour;
    n.Minute = time.wMinute;
    n.Second = time.wSecond;
    n.FlagLetter = flag;
    n.Subject = safeSubject;
    return NextFreeMessageFileName(n, taken);
}
