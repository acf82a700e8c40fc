/*
 * Registers a file type in the live registry under HKEY_CLASSES_ROOT and reads the keys back, then
 * checks the detection of IncrediMail against a temporary folder and a key in HKEY_LOCAL_MACHINE.
 * The registration tests share DefaultValue, which turns a missing key or value into a marker
 * text, so one comparison covers success and absence alike. They take their names from a TestType,
 * whose destructor deletes the keys when the test ends. The detection test deletes its key and
 * folder itself.
 */
#include <gtest/gtest.h>
#include "app/file_types.h"
#include "support/program_folder.h"
#include <shlwapi.h>

namespace {

std::string DefaultValue(HKEY root, const std::string& key) {
    HKEY handle;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<no key>";
    char value[512] = {};
    // The last byte is kept back from the query: registry strings need not end in a zero, and the
    // zeroed buffer then supplies one. A value of more than 511 bytes fails the query and reads as
    // "<no value>".
    DWORD size = sizeof value - 1;
    LONG result = RegQueryValueExA(handle, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

// A file type of this test's own, so that runs side by side never meet.
struct TestType {
    std::string extension = "tst" + std::to_string(GetCurrentProcessId());
    std::string progId = "OstraMailTest" + std::to_string(GetCurrentProcessId());
    // SHDeleteKeyA also removes subkeys, which progId has in shell\open\command. A key that was
    // never written merely yields an error code, ignored here.
    ~TestType() {
        SHDeleteKeyA(HKEY_CLASSES_ROOT, ("." + extension).c_str());
        SHDeleteKeyA(HKEY_CLASSES_ROOT, progId.c_str());
    }
};

}  // namespace

TEST(RegisterFileType, WritesExtensionProgIdAndTheQuotedLowerCaseOpenCommand) {
    TestType type;
    // The blanks and dots around the extension are deliberate: " .tst12. " must end up as the key
    // ".tst12".
    std::string description = " ." + type.extension + ". ," + type.progId + ",C:\\Mail Program\\OML.exe,Ostra Mail File";
    for (int round = 0; round < 2; ++round) {  // registering again rewrites the same values
        EXPECT_EQ(RegisterFileType(description), 0);
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, "." + type.extension), type.progId);
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, type.progId), "Ostra Mail File");
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, type.progId + "\\shell\\open\\command"),
                  "\"c:\\mail program\\oml.exe\" %1");
    }
}

TEST(RegisterFileType, ADescriptionWithoutFourFieldsWritesNothing) {
    TestType type;
    // Three fields, then five: one too few and one too many.
    for (std::string description : {type.extension + "," + type.progId + ",c:\\oml.exe",
                                    type.extension + "," + type.progId + ",c:\\oml.exe,Ostra Mail File,more"}) {
        EXPECT_EQ(RegisterFileType(description), FileTypeBadDescription) << description;
        EXPECT_EQ(DefaultValue(HKEY_CLASSES_ROOT, "." + type.extension), "<no key>");
    }
}

TEST(IncrediMailInstalled, OnlyWhenItsProgramFileExistsWhereTheRegistrySays) {
    std::string folder = testing_support::NewTempFolderPath("incredimail");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "bin").c_str(), nullptr));
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Incredimail", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The folder path ends in a backslash, and the registry value is stored without it.
    std::string installation = folder.substr(0, folder.size() - 1);
    // The size of a REG_SZ value counts the closing zero, hence the + 1.
    RegSetValueExA(key, "InstallationPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(installation.c_str()),
                   static_cast<DWORD>(installation.size() + 1));
    RegCloseKey(key);

    EXPECT_FALSE(IncrediMailInstalled());  // the folder holds no bin\IncMail.exe
    ASSERT_TRUE(testing_support::WriteBytes(folder + "bin\\IncMail.exe", "x"));
    EXPECT_TRUE(IncrediMailInstalled());

    SHDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Incredimail");
    EXPECT_FALSE(IncrediMailInstalled());
    testing_support::DeleteTree(folder);
}
