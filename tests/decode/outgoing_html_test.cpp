// Typed line breaks made HTML, and the references of a loaded HTML file mended. Builds natively too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "decode/outgoing_html.h"

namespace {

// One table row: the HTML passed to EscapeBlocksForEditing and the exact result wanted. The input
// doubles as the failure label.
struct EscapeCase {
    const char* text;
    const char* expected;
};

TEST(EscapeBlocksForEditing, LineBreaksOfTextContentOnly) {
    // The CRLF always survives; the question is whether a <br /> goes before it. Script and
    // textarea contents keep their breaks bare, as does a break between </p> and <p>, but one
    // right after an opening <p> or <td> gets a tag. Three leading spaces on a new line become
    // three &nbsp;, while a single one stays a space. <b> passes as markup, but <s> is escaped to
    // text.
    const EscapeCase cases[] = {
        {"one\r\ntwo", "one<br />\r\ntwo"},
        {"<script>a\r\nb</script>", "<script>a\r\nb</script>"},
        {"</p>\r\n<p>x", "</p>\r\n<p>x"},
        {"<b>x</b>\r\ny", "<b>x</b><br />\r\ny"},
        {"a\r\n   b", "a<br />\r\n&nbsp;&nbsp;&nbsp;b"},
        {"a\r\n b", "a<br />\r\n b"},
        {"<textarea>a\r\nb</textarea>", "<textarea>a\r\nb</textarea>"},
        {"x <s> y", "x &lt;s&gt; y"},
        {"<table><tr><td>\r\na\r\nb</td></tr></table>", "<table><tr><td><br />\r\na<br />\r\nb</td></tr></table>"},
        {"<p>\r\n", "<p><br />\r\n"},
        {"<td><span>x</span>\r\n<span>y</span></td>", "<td><span>x</span>\r\n<span>y</span></td>"},
    };
    // EXPECT_EQ rather than ASSERT_EQ lets the remaining rows run after a mismatch.
    for (const EscapeCase& c : cases) EXPECT_EQ(EscapeBlocksForEditing(c.text), c.expected) << c.text;
}

class ReferencedFilesTest : public ::testing::Test {
protected:
    // GoogleTest runs this before each test on a new fixture object, so the clock count in the
    // name gives each test its own directory.
    void SetUp() override {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = std::filesystem::temp_directory_path() / ("omlrefs" + std::to_string(stamp));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Binary mode matters: text mode on Windows would turn each \r\n into \r\r\n. The returned
    // full path is what the tests expect to find in mended references.
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = (dir_ / name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(ReferencedFilesTest, MendsReferencesToFilesBesideThePageAndTellsTheRest) {
    const std::string picture = Write("dog.gif", "GIF89a");
    // No pics folder exists; dog.gif lies beside the page, so it can only be found by its bare
    // file name.
    const std::string page = Write("page.htm",
                                   "<img src=\"pics\\dog.gif\">\r\n<img src=\"cid:part1\">\r\n<img src=lost.gif >\r\n"
                                   "<script>x='<img src=\"gone.gif\">'</script>\r\n");
    std::vector<std::string> messages;
    const std::string text = CheckReferencedFiles(page, &messages);
    EXPECT_EQ(text, "<img src=\"" + picture +
                        "\">\r\n<img src=\"cid:part1\">\r\n<img src=lost.gif >\r\n"
                        "<script>x='<img src=\"gone.gif\">'</script>\r\n");
    // Messages follow page order. The script's gone.gif yields none, although no such file was
    // written.
    const std::vector<std::string> expected = {"cid:part1\r\nis an incorrect file name.",
                                               "Check 1\r\n\r\nlost.gif\r\nnot found..."};
    EXPECT_EQ(messages, expected);

    messages.clear();
    EXPECT_EQ(CheckReferencedFiles((dir_ / "none.htm").string(), &messages), "");
    // ASSERT stops the test here on a wrong count, so messages[0] below never indexes an empty
    // vector.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("not found..."), std::string::npos);
}

TEST_F(ReferencedFilesTest, FileAddressesParamsAndBackgroundsAreMendedWhereTheyStand) {
    const std::string picture = Write("sea.jpg", "JPEG");
    const std::string tune = Write("tune.mid", "MThd");
    // The paragraph holds the same quoted path as the body background, so replacing by text search
    // would change the wrong one.
    const std::string page = Write(
        "page.htm",
        "<p>Old link: \"img\\sea.jpg\" stays as written.</p>\r\n"
        "<body background=\"img\\sea.jpg\">\r\n"
        "<img src=\"file:///" + picture + "\">\r\n"
        "<table background=cid:x width=1>\r\n"
        "<param name=\"FileName\" value=\"music\\tune.mid\">\r\n"
        "<param name=\"filename\" value=\"gone.wav\">\r\n");
    std::vector<std::string> messages;
    const std::string text = CheckReferencedFiles(page, &messages);
    EXPECT_EQ(text, "<p>Old link: \"img\\sea.jpg\" stays as written.</p>\r\n"
                    "<body background=\"" + picture + "\">\r\n"
                    "<img src=\"" + picture + "\">\r\n"
                    "<table background=cid:x width=1>\r\n"
                    "<param name=\"FileName\" value=\"" + tune + "\">\r\n"
                    "<param name=\"filename\" value=\"gone.wav\">\r\n");
    // Both spellings, FileName and filename, are handled: one value is mended, the other reported.
    const std::vector<std::string> expected = {"Check 3\r\n\r\ncid:x\r\nis an incorrect file name.",
                                               "Check 09\r\n\r\ngone.wav\r\nnot found..."};
    EXPECT_EQ(messages, expected);
}

}  // namespace
