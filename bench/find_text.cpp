// FindTextNoCase over one long page searched many times in a row, as the HTML checks do.
#include <windows.h>
#include <cstdio>
#include <string>
#include "base/text_search.h"

// Builds a page of just over a million bytes and times 25 rounds of eight needles, each searched
// with 1 and with -1 as the first argument. A second pass then alters the page before each of 20
// searches, to show the cost when nothing can be reused. The results are summed in found.
int main() {
    std::string page = "<HTML><HEAD><TITLE>Mail</TITLE></HEAD><BODY>";
    while (page.size() < 1000000) page += "<P class=x>Some line of a long message, with <B>bold</B> words.</P>\r\n";
    page += "<SCRIPT>alert(1)</SCRIPT></BODY></HTML>";
    const char* needles[] = {"<script", "<iframe", "<object", "<embed", "<form", "onload=", "javascript:", "</body"};

    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    long long found = 0;
    const int rounds = 25;
    for (int r = 0; r < rounds; ++r)
        for (const char* n : needles) found += FindTextNoCase(1, page, n) + FindTextNoCase(-1, page, n);
    QueryPerformanceCounter(&b);
    double ms = 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
    // 25 rounds x 8 needles x 2 calls = 400 searches. The 8 is the length of needles, so the two
    // change together.
    int searches = rounds * 8 * 2;
    std::printf("FindTextNoCase: %d searches of a %zu-byte page in %.1f ms (%.3f ms each)  [%lld]\n", searches,
                page.size(), ms, ms / searches, found);

    // A page that changes between searches must be upper-cased again each time.
    QueryPerformanceCounter(&a);
    for (int r = 0; r < 20; ++r) {
        // Writes 'a' to 't' in turn, leaving length and buffer as they were, so only the content
        // tells the pages apart.
        page[100] = static_cast<char>('a' + r % 26);
        found += FindTextNoCase(1, page, "<script");
    }
    QueryPerformanceCounter(&b);
    ms = 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
    std::printf("FindTextNoCase: 20 searches of a changing page in %.1f ms (%.3f ms each)\n", ms, ms / 20);
    return 0;
}
