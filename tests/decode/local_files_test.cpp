// Local files of an outgoing document and the base64 size estimates. Builds natively too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "decode/local_files.h"

namespace {

// Each test gets its own folder under the system's temporary path, made before the body runs and
// removed with its contents afterwards, also when an expectation has failed.
class LocalFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = std::filesystem::temp_directory_path() / ("omlocal" + std::to_string(stamp));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Binary mode keeps the byte count exact, and the size estimates depend on it. The folder has
    // to exist already, since fopen creates none.
    std::string File(const std::string& name, size_t size) {
        std::string path = (dir_ / name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::string bytes(size, 'x');
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::filesystem::path dir_;
};

}  // namespace

TEST(MediaContentType, RegisteredTypesByExtension) {
    // The extension is matched without regard to case. A file without one counts as image/gif, and
    // the dot in my.folder belongs to the folder, so x has no extension.
    struct Case {
        const char* path;
        const char* type;
    } cases[] = {{"C:\\a\\b.JPG", "image/jpeg"}, {"b.gif", "image/gif"},        {"C:\\pics\\noext", "image/gif"},
                 {"C:\\my.folder\\x", "image/gif"}, {"x.mid", "audio/midi"},    {"x.wav", "audio/wav"},
                 {"x.png", "image/png"},         {"C:\\OML\\om-srv50.dat", ""}, {"om-data.ini", ""},
                 {"notes.txt", ""},             {"run.exe", ""}};
    for (const Case& c : cases) EXPECT_EQ(MediaContentType(c.path), c.type) << c.path;
}

TEST(FindLocalFiles, MediaNamedInQuotesInDocumentOrderEachOnce) {
    // om-srv50.dat is in this set, so its absence from the result comes from its type, while
    // missing.gif drops out because the set does not hold it.
    std::set<std::string> existing = {"C:\\p\\a.gif", "C:\\p\\B.jpg", "C:\\p\\tune.mid", "C:\\OML\\om-srv50.dat",
                                      "C:\\p\\c.png", "C:\\p\\d.gif", "C:\\p\\e.wav"};
    auto exists = [&](const std::string& p) { return existing.count(p) > 0; };
    // Covers attributes with and without quotes and with blanks around the equals sign. c.png is
    // named twice and expected once.
    std::string html =
        "<body BACKGROUND=\"C:\\p\\B.jpg\"><img src=\"C:\\p\\a.gif\"><img SRC = \"http://x/y.gif\">"
        "<img src = \"C:\\p\\A.GIF\"><bgsound src=\"C:\\p\\tune.mid\"><param value=\"C:\\p\\missing.gif\">"
        "<img src=\"C:\\OML\\om-srv50.dat\"><img src=\"\"><img src=C:\\p\\c.png><td background =\"C:\\p\\c.png\">"
        "<table background=C:\\p\\d.gif width=3><param name=\"FileName\" value = \"C:\\p\\e.wav\">";
    EXPECT_EQ(FindLocalFiles(html, exists),
              (std::vector<std::string>{"C:\\p\\B.jpg", "C:\\p\\a.gif", "C:\\p\\tune.mid", "C:\\p\\c.png",
                                        "C:\\p\\d.gif", "C:\\p\\e.wav"}));
}

TEST_F(LocalFilesTest, CollectsExistingFilesAndEstimatesTheirBase64) {
    // 57 bytes fill one line of 76 base64 characters; 58 bytes need 80 characters and so a second
    // line.
    std::string gif = File("a.gif", 57), jpg = File("b.jpg", 58), other = File("notes.txt", 3);
    EXPECT_EQ(CollectLocalImages("<img src=\"" + gif + "\"><img src=\"" + jpg + "\"><img src=\"" + other +
                                 "\"><img src=\"" + (dir_ / "gone.gif").string() + "\">"),
              2);
    EXPECT_EQ(LocalImageList, (std::vector<std::string>{gif, jpg}));

    // Each started group of three bytes takes four characters, and each line adds two for its
    // break: 1 byte gives 4 + 2 = 6, and 58 bytes give 80 + 4 = 84.
    struct Case {
        int64_t bytes, size;
    } cases[] = {{0, 0}, {1, 6}, {57, 78}, {58, 84}, {114, 156}};
    for (const Case& c : cases) EXPECT_EQ(Base64LinesSize(c.bytes), c.size) << c.bytes;
    EXPECT_EQ(GetBase64FileSize(gif), 78);
    EXPECT_EQ(GetBase64FileSize((dir_ / "gone.gif").string()), 0);
    EXPECT_EQ(EncodedAttachmentsSize(" " + gif + " ; " + jpg + ";"), 78 + 84);
    // One missing file turns the whole sum into 0 instead of a partial total.
    EXPECT_EQ(EncodedAttachmentsSize(gif + ";" + (dir_ / "gone.zip").string()), 0);
    EXPECT_EQ(EncodedAttachmentsSize("   "), 0);
}
