#pragma once
// MD5 (RFC 1321), HMAC-MD5 (RFC 2104) for CRAM-MD5 log-ins, and base64 cut into lines for the
// MIME parts of outgoing mail. Pure functions; no window code.
#include <cstdint>
#include <string>
#include <string_view>

struct Md5State {
    uint32_t a, b, c, d;   // chaining words
    uint32_t count[2];     // message length in bits, low word first
    uint8_t buffer[64];    // bytes of the block not yet transformed
};

void Md5Init(Md5State& state);
// Adds bytes of any length; every complete 64-byte block is transformed at once.
void Md5Update(Md5State& state, const void* data, size_t length);
// The compression function over one 64-byte block, added into the chaining words.
void Md5Transform(Md5State& state, const uint8_t block[64]);
// Pads, writes the 16-byte digest and wipes the state.
void Md5Final(uint8_t digest[16], Md5State& state);
// Md5Final as 32 lower-case hexadecimal digits.
std::string Md5HexDigest(Md5State& state);

// HMAC-MD5 of the text under the key, as 32 lower-case hexadecimal digits.
std::string HmacMd5(std::string_view text, std::string_view key);

// Base64 of the text's bytes with a CR LF after every complete line of `groupsPerLine` groups
// of four characters (19 gives the 76-character lines of MIME); a last partial line, and a
// last line that ends in "=" padding, have none.
// Returns 0.
int Base64EncodeLines(std::string_view text, int groupsPerLine, std::string& output);
