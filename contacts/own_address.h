#pragma once
// The user's own address in the address book's records, replaced in every record at once. Works on
// the file's bytes; no window code here, so this builds natively too.
#include <cstddef>
#include <string>

// Where the own address lies in a record.
constexpr size_t OwnAddressRecordSize = 768;
constexpr size_t OwnAddressOffset = 320;
constexpr size_t OwnAddressWidth = 64;

// Puts newAddress (blanks off both ends, control characters left out, cut or padded with blanks
// to the field) into every whole record whose own address, trimmed and lower-cased, equals
// oldAddress trimmed and lower-cased. Nothing else changes: other fields, the order, a partial
// record at the end. Returns the number of records changed; 0 (and nothing changed) when either
// address is blank.
int ReplaceOwnAddressInRecords(std::string& bytes, const std::string& oldAddress, const std::string& newAddress);
