#pragma once
#include <functional>
#include <string>

// Names of the files a forward writes into the outbox's Forward folder.
namespace forward_names {

// A local time, whole seconds.
struct Stamp {
    int year, month, day, hour, minute, second;
};

// "yy-mm-dd hhmmss subject.eml".
std::string NameAt(const Stamp& at, const std::string& safeSubject);
// The name at the first second from `at` on that `taken` says is free, so no stored file is replaced.
std::string FreeName(Stamp at, const std::string& safeSubject, const std::function<bool(const std::string&)>& taken);

}  // namespace forward_names
