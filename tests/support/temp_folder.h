/*
 * Creates a uniquely named folder on construction, fills it through helpers that return full
 * paths, and deletes the tree on destruction, so those paths hold only while the object lives.
 */
#pragma once
// A fresh folder under the temporary folder for one test, removed with everything in it.
#include <windows.h>
#include <shellapi.h>
#include <string>

class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        static int made = 0;
        // The process id keeps parallel test programs apart, and the counter separates folders
        // made within one clock tick.
        path_ = std::string(base) + "oml_test_" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(GetTickCount()) + "_" + std::to_string(++made) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() {
        // SHFileOperation takes a list of paths ended by a double null, so the trailing backslash
        // is cut and two nulls are added.
        std::string from = path_.substr(0, path_.size() - 1) + std::string(2, '\0');
        SHFILEOPSTRUCTA op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationA(&op);
    }
    // The folder, with a trailing backslash.
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes, DWORD attributes = 0) const {
        std::string p = path_ + name;
        HANDLE h = CreateFileA(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
        // Attributes come last: a file made read-only earlier could not be opened for writing.
        if (attributes) SetFileAttributesA(p.c_str(), attributes);
        return p;
    }
    std::string Folder(const std::string& name, DWORD attributes = 0) const {
        std::string p = path_ + name;
        CreateDirectoryA(p.c_str(), nullptr);
        if (attributes) SetFileAttributesA(p.c_str(), attributes);
        return p;
    }

private:
    std::string path_;
};
