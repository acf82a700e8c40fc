// Building the themed page of a large reply: 2 MB of text with 200 pictures, 500 smiley codes,
// 100 "FIT_" tables with background pictures, a quotation box, a full-screen block with tables
// of its own and a moving stationery. The build is timed best of three; Python's html.parser
// reading the same built page is the peer, and the ratio of the two is printed. Every pass of
// the build is linear in the text, so the ratio stays near what one parse costs.
#include "html_parser_peer.h"
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "base/paths.h"
#include "base/settings.h"
#include "send/themed_html.h"
#include "support/program_folder.h"
#include "themes/theme_file.h"
#include "themes/theme_state.h"

namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

std::string Gif(int width, int height) {
    std::string gif = "GIF89a";
    for (int v : {width, height}) {
        gif += static_cast<char>(v & 0xFF);
        gif += static_cast<char>(v >> 8);
    }
    return gif + std::string(32, '\0');
}

// The reply: paragraphs of prose between its pictures, smileys and tables, 2 MB in all.
std::string Reply(const std::string& folder) {
    const char* const smileys[] = {":-)", ";-)", ":-(", ":-D", ":-P"};
    std::string text = "[startfsbody]\r\nThe big view.\r\n";
    for (int i = 0; i < 5; ++i)
        text += "<table id=FIT_FULLSC_RD" + std::to_string(i + 1) + "\r\nbackground=\"" + folder + "tile" +
                std::to_string(i % 4) + ".gif\"\r\n><tr><td>big " + std::to_string(i) + "</td></tr></table>\r\n";
    text += "[endfsbody]\r\n";
    const std::string prose = "Thanks for the pictures of the trip, they came out well. See www.example.org. ";
    int pictures = 0, smiley = 0, tables = 0;
    for (int line = 0; text.size() < 2u << 20; ++line) {
        text += prose + prose;
        if (line % 20 == 3 && smiley < 500) text += smileys[smiley++ % 5];
        text += "\r\n";
        if (line % 10 == 0 && pictures < 200)
            text += "<img src=\"" + folder + "photo" + std::to_string(pictures++ % 10) + ".jpg\">\r\n";
        if (line % 20 == 5 && tables < 100) {
            text += "<table id=FIT_TABLES_RN" + std::to_string(tables % 9 + 1) + " background=\"" + folder + "tile" +
                    std::to_string(tables % 4) + ".gif\" width=80%><tr><td>table</td></tr></table>\r\n";
            ++tables;
        }
        if (line == 40) text += "[QUOTE]\r\n> What did you see there?\r\n> Send pictures.\r\n[UNQUOTE]\r\n";
    }
    return text;
}

}  // namespace

int main() {
    const std::string folder = testing_support::NewTempFolderPath("themedbuild");
    for (const std::string& f : {folder, folder + "OM_Data", folder + "OM_Data\\OM_System"})
        CreateDirectoryA(f.c_str(), nullptr);
    ProgramFolder = folder;
    ProgramTitle = "Ostra Mail VOVU";
    SetPathGroup1(AppPaths, folder);
    CurrentThemeName = "Default";
    PutThemeRecord(DefaultThemeRecord(folder));
    bool ready = WriteBytes(folder + "paper.gif", Gif(200, 100)) && WriteBytes(folder + "quote.gif", Gif(50, 50));
    for (int i = 0; i < 4; ++i) ready = ready && WriteBytes(folder + "tile" + std::to_string(i) + ".gif", Gif(16, 16));
    if (!ready) {
        std::printf("the pictures could not be written\n");
        return 1;
    }
    CurrentTheme.YourStationery = folder + "paper.gif";
    CurrentTheme.QuotedStationery = folder + "quote.gif";
    CurrentTheme.MoveHorizontal = 1;
    CurrentTheme.MoveVertical = 2;
    const std::string text = Reply(folder);
    const std::string out = folder + "om.htm";

    double best = 1e300;
    int built = 1;
    for (int run = 0; run < 3; ++run) {
        int mode = BuildSendNow;
        const auto start = std::chrono::steady_clock::now();
        built &= BuildThemedHtml(mode, out, text, nullptr);
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::string page;
    ReadBytes(out, page);
    std::printf("themed page of a %.1f MB reply (200 pictures, 500 smileys, 100 FIT_ tables, a quotation, a "
                "full-screen block): OML %.0f ms%s, page %.1f MB\n",
                text.size() / 1048576.0, best, built ? "" : " (FAILED)", page.size() / 1048576.0);
    const std::vector<double> peer = bench_peer::HtmlParserMs({page}, 3);
    if (!peer.empty() && peer[0] > 0)
        std::printf("the same page through Python's html.parser: %.0f ms; OML / peer %.2f\n", peer[0], best / peer[0]);
    testing_support::DeleteTree(folder);
    return built ? 0 : 1;
}
