#pragma once
#include <string>

// Address book records are 768 bytes: blank-padded fields, "|" at 765 and CR LF at 766.
constexpr size_t AddressRecordSize = 768;
// Records are ordered by their first 65 bytes.
constexpr size_t AddressSortKeySize = 65;

// Sorts the records of the address book at AppPaths.AddressBookPath by their first 65 bytes.
// A record whose key sorts below "!" (an empty or blank-led address) gets "!" as its first byte,
// so such records gather at the top. Records keep their bytes otherwise; equal keys keep their
// order; a partial record at the end stays at the end. The file is replaced in one step.
void SortAddressBook();
// The same on the bytes of a whole file.
std::string SortAddressRecords(const std::string& bytes);
