/*
 * Checks that a file is replaced whole or not at all, and that neither way leaves a second file
 * behind. Each test works in a temporary folder of its own and, after a write, compares both the
 * target's bytes and the list of names in the folder. Failures come from real obstacles such as a
 * read-only target, or from a simulated full disk that accepts a set number of bytes. A failed
 * call must also leave its reason in GetLastError, so that value is set to zero before the call.
 */
#include "base/safe_write.h"
#include <gtest/gtest.h>
#include "support/full_disk.h"
#include "support/program_folder.h"
#include <windows.h>
#include <string>
#include <vector>

namespace {

class SafeWriteTest : public testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        // The process id and tick count keep the folders of different runs apart, also when two
        // test programs run at the same time.
        folder_ = std::string(base) + "oml_safewrite_" + std::to_string(GetCurrentProcessId()) + "_" +
                  std::to_string(GetTickCount()) + "\\";
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    }
    void TearDown() override { testing_support::DeleteTree(folder_); }

    // Lists files and folders alike, apart from the two dot entries, so a temporary under any name
    // shows up. A folder that can't be searched gives an empty list.
    static std::vector<std::string> Names(const std::string& folder) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            std::string name = data.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }

    std::string folder_;
};

TEST_F(SafeWriteTest, WritesAndReplacesWholeFilesWithoutLeavingTemporaries) {
    const std::string path = folder_ + "om-data.ini";
    // Three MiB and 17 bytes: several chunks of one MiB with a short rest, so the last write is a
    // partial one.
    std::string big(3 * 1024 * 1024 + 17, 'x');
    // Marks every 4099th byte with a changing value, because a file of equal bytes would hide
    // chunks written in the wrong order. 4099 % 256 is 3, so the marks run 0, 3, 6 and so on.
    for (size_t i = 0; i < big.size(); i += 4099) big[i] = static_cast<char>(i % 256);
    // The contents follow one another into the same file, so it shrinks and grows between rows.
    // The length 18 is given to keep the zero bytes inside the literal; it counts 17 written
    // characters and the literal's own closing zero.
    const std::string contents[] = {
        "[Options]\r\nZIPLOG=4\r\n",
        std::string("bytes\0with\0zeros\xFF", 18),
        "",  // a shorter file must not keep the tail of the longer one
        big,
        "last",
    };
    for (const std::string& bytes : contents) {
        ASSERT_TRUE(WriteFileReplacing(path, bytes)) << GetLastError();
        EXPECT_EQ(bytes, testing_support::FileOrMissing(path));
        EXPECT_EQ(std::vector<std::string>{"om-data.ini"}, Names(folder_));
    }
}

// Four targets that can't be written. In each case the call returns false with an error set, the
// old file keeps its bytes and the folder keeps its list of names.
TEST_F(SafeWriteTest, FailedWriteKeepsTheOldFileAndReportsFailure) {
    const std::string old = "[Name]\r\nYourName=Ann\r\n";
    struct Case {
        const char* what;
        std::string target;
        std::string oldFile;  // written before, with `readOnly`
        bool readOnly;
    };
    const Case cases[] = {
        {"read-only target", folder_ + "ro.ini", folder_ + "ro.ini", true},
        {"target is a folder", folder_ + "sub", "", false},
        {"folder where no temporary can be made", folder_ + "nowhere\\om-data.ini", "", false},
        {"empty name", "", "", false},
    };
    CreateDirectoryA((folder_ + "sub").c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.oldFile.empty()) {
            // Made with plain system calls, so that the starting state doesn't depend on the
            // function being tested.
            HANDLE file = CreateFileA(c.oldFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD written = 0;
            WriteFile(file, old.data(), static_cast<DWORD>(old.size()), &written, nullptr);
            CloseHandle(file);
            if (c.readOnly) SetFileAttributesA(c.oldFile.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        // Taken for each row after its old file was made, because files from earlier rows are
        // still in the folder.
        const auto before = Names(folder_);
        // Without this an error left by an earlier call could pass for the reason of the failure.
        SetLastError(0);
        EXPECT_FALSE(WriteFileReplacing(c.target, "new contents"));
        EXPECT_NE(0u, GetLastError());
        if (!c.oldFile.empty()) {
            EXPECT_EQ(old, testing_support::FileOrMissing(c.oldFile));
        }
        EXPECT_EQ(before, Names(folder_)) << "a temporary file was left behind";
    }
}

// A short write is a failure even when the system names no error. The reason told is then
// ERROR_DISK_FULL, unless the next write fails with one of its own, which takes precedence. The
// old file survives each variant.
TEST_F(SafeWriteTest, FullDiskGivesItsReasonAndKeepsTheOldFile) {
    // Wine reports a full disk as a write that took fewer bytes, with no error; the write after
    // it may fail with a reason of its own or take nothing again.
    struct Case {
        const char* what;
        // The number of bytes the simulated disk takes. The last case takes one whole chunk of 1
        // MiB and 5 bytes of the next, so the failure comes after a write that succeeded.
        size_t room;
        DWORD laterError;
        DWORD told;
    } cases[] = {
        {"short write, then the disk is full", 10, ERROR_DISK_FULL, ERROR_DISK_FULL},
        {"short write, then another reason", 10, ERROR_HANDLE_DISK_FULL, ERROR_HANDLE_DISK_FULL},
        {"short write, then nothing said", 10, 0, ERROR_DISK_FULL},
        {"no room at all, nothing said", 0, 0, ERROR_DISK_FULL},
        {"no room at all, then the disk is full", 0, ERROR_DISK_FULL, ERROR_DISK_FULL},
        {"a chunk whole, then short", (1u << 20) + 5, 0, ERROR_DISK_FULL},
    };
    const std::string path = folder_ + "om-data.ini";
    const std::string old = "[Name]\r\nYourName=Ann\r\n";
    ASSERT_TRUE(WriteFileReplacing(path, old));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Lives in its own block, so the simulated disk is gone before the file is read back
            // and the folder is listed.
            testing_support::FullDisk disk(c.room, c.laterError);
            SetLastError(0);
            // Three MiB is more than the largest room in the table, 1 MiB + 5, so no row can
            // succeed.
            EXPECT_FALSE(WriteFileReplacing(path, std::string(3u << 20, 'n')));
            EXPECT_EQ(c.told, GetLastError());
        }
        EXPECT_EQ(old, testing_support::FileOrMissing(path));
        EXPECT_EQ(std::vector<std::string>{"om-data.ini"}, Names(folder_)) << "a temporary file was left behind";
    }
    // With room enough, the same call writes the file whole.
    testing_support::FullDisk disk(4u << 20);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ("new", testing_support::FileOrMissing(path));
}

}  // namespace
