#pragma once
// Conversion tables from the charsets of encoded words to Windows-1252, made by
// scripts/gen-charset-tables.py. Pair tables are sorted by code.
#include <cstddef>
#include <cstdint>

struct CodeByte {
    uint16_t code;
    unsigned char ansi;
};

extern const unsigned char Iso8859_15High[128];
extern const unsigned char Windows1250High[128];
extern const unsigned char Windows1251High[128];
extern const unsigned char Windows1254High[128];
extern const unsigned char Windows1255High[128];
extern const unsigned char Koi8RHigh[128];
extern const unsigned char Iso8859_2High[128];
extern const unsigned char Iso8859_5High[128];

extern const CodeByte WideToAnsi[];
extern const size_t WideToAnsiCount;
extern const CodeByte Gb2312ToAnsi[];
extern const size_t Gb2312ToAnsiCount;
extern const CodeByte Big5ToAnsi[];
extern const size_t Big5ToAnsiCount;
extern const CodeByte Jis0208ToAnsi[];
extern const size_t Jis0208ToAnsiCount;
