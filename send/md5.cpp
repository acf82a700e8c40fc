/*
 * Computes MD5 digests piece by piece, keyed digests on top of them, and base64 text cut into
 * lines. A digest needs Md5Init, then any number of Md5Update calls, then Md5Final or
 * Md5HexDigest, all on one Md5State. Md5Update gathers the bytes into 64-byte blocks for
 * Md5Transform, and the bit count in the state also tells how full the buffer is. Finishing zeroes
 * the state, so it has to pass through Md5Init before it is used again, as HmacMd5 does between
 * its two passes.
 */
#include "send/md5.h"
#include "decode/codecs.h"
#include <cstring>

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined; the values in Shifts run from 4
// to 23.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Joining the bytes by shifts, lowest first, gives the same word on a machine of either byte
// order: 01 00 00 00 reads as 1.
inline uint32_t LoadLittle(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreLittle(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// The sine table and shift amounts of RFC 1321, step by step.
constexpr uint32_t SineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};
constexpr int Shifts[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

std::string HexOf(const uint8_t* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string hex(n * 2, '0');
    for (size_t i = 0; i < n; ++i) {
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace

void Md5Init(Md5State& state) {
    state.a = 0x67452301;
    state.b = 0xefcdab89;
    state.c = 0x98badcfe;
    state.d = 0x10325476;
    state.count[0] = state.count[1] = 0;
    std::memset(state.buffer, 0, sizeof state.buffer);
}

// The block's 16 words are used four times, in another order for each group of 16 steps: k is 0,
// 1, 2 in the first group, 1, 6, 11 in the second, 5, 8, 11 in the third and 0, 7, 14 in the
// fourth.
void Md5Transform(Md5State& state, const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLittle(block + 4 * i);
    uint32_t a = state.a, b = state.b, c = state.c, d = state.d;
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int k;
        if (i < 16) {
            f = (b & c) | (~b & d);
            k = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            k = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            k = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            k = (7 * i) & 15;
        }
        // Worked out before the four words move along, because it needs the old a and b.
        uint32_t next = b + RotateLeft(a + f + SineTable[i] + x[k], Shifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the words from before the block, instead of replacing them, chains each block to
    // those that came earlier.
    state.a += a;
    state.b += b;
    state.c += c;
    state.d += d;
}

void Md5Update(Md5State& state, const void* data, size_t length) {
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // Bits to bytes, then the place within a block: after 70 bytes the count is 560, and 70 & 63 =
    // 6 bytes are waiting in the buffer.
    size_t have = (state.count[0] >> 3) & 63;
    uint64_t bits = static_cast<uint64_t>(length) << 3;
    uint32_t low = state.count[0] + static_cast<uint32_t>(bits);
    // An unsigned sum smaller than its first part has wrapped, so one is carried into the high
    // word. The upper half of bits matters only from 536870912 bytes in one call.
    if (low < state.count[0]) ++state.count[1];
    state.count[0] = low;
    state.count[1] += static_cast<uint32_t>(bits >> 32);

    if (have) {
        size_t take = 64 - have < length ? 64 - have : length;
        std::memcpy(state.buffer + have, in, take);
        in += take;
        length -= take;
        if (have + take < 64) return;
        Md5Transform(state, state.buffer);
    }
    for (; length >= 64; in += 64, length -= 64) Md5Transform(state, in);
    // The buffer is empty here, so the tail goes to its start, where the next call finds it
    // through the count.
    if (length) std::memcpy(state.buffer, in, length);
}

void Md5Final(uint8_t digest[16], Md5State& state) {
    uint8_t lengthBytes[8];
    // The length is saved before padding, because the Md5Update calls below go on counting.
    StoreLittle(lengthBytes, state.count[0]);
    StoreLittle(lengthBytes + 4, state.count[1]);
    size_t have = (state.count[0] >> 3) & 63;
    static const uint8_t padding[64] = {0x80};
    // Pads to 56 bytes within a block, leaving 8 for the length. With 3 bytes waiting it adds 53;
    // with 60 it adds 60, filling this block and 56 bytes of the next.
    Md5Update(state, padding, have < 56 ? 56 - have : 120 - have);
    Md5Update(state, lengthBytes, 8);
    StoreLittle(digest, state.a);
    StoreLittle(digest + 4, state.b);
    StoreLittle(digest + 8, state.c);
    StoreLittle(digest + 12, state.d);
    // The state may have held key material (HMAC pads): wipe it.
    volatile uint8_t* wipe = reinterpret_cast<volatile uint8_t*>(&state);
    // Writing through a volatile pointer keeps the compiler from dropping these stores as ones
    // nobody reads.
    for (size_t i = 0; i < sizeof state; ++i) wipe[i] = 0;
}

std::string Md5HexDigest(Md5State& state) {
    uint8_t digest[16];
    Md5Final(digest, state);
    return HexOf(digest, 16);
}

std::string HmacMd5(std::string_view text, std::string_view key) {
    uint8_t block[64] = {};
    // A key longer than a block is replaced by its 16-byte digest; in both cases the rest of the
    // block stays zero.
    if (key.size() > 64) {
        Md5State k;
        Md5Init(k);
        Md5Update(k, key.data(), key.size());
        Md5Final(block, k);
    } else {
        std::memcpy(block, key.data(), key.size());
    }
    uint8_t innerPad[64], outerPad[64];
    for (int i = 0; i < 64; ++i) {
        innerPad[i] = block[i] ^ 0x36;
        outerPad[i] = block[i] ^ 0x5C;
    }
    uint8_t inner[16];
    Md5State state;
    Md5Init(state);
    Md5Update(state, innerPad, 64);
    Md5Update(state, text.data(), text.size());
    Md5Final(inner, state);
    Md5Init(state);
    Md5Update(state, outerPad, 64);
    Md5Update(state, inner, 16);
    std::string hex = Md5HexDigest(state);
    volatile uint8_t* wipe = block;
    for (int i = 0; i < 64; ++i) wipe[i] = 0;
    return hex;
}

int Base64EncodeLines(std::string_view text, int groupsPerLine, std::string& output) {
    if (groupsPerLine < 1) groupsPerLine = 1;
    const size_t lineBytes = static_cast<size_t>(groupsPerLine) * 3;
    const size_t lineChars = static_cast<size_t>(groupsPerLine) * 4;
    output.clear();
    output.reserve((text.size() + 2) / 3 * 4 + text.size() / lineBytes * 2);
    // Encode a run of whole lines at a time: one call into the codec per run, never per line.
    const size_t runBytes = lineBytes * 1024;
    // A run is a multiple of three bytes, so only the last run can end in padding. With 19 groups
    // a line takes 57 bytes and a run 58368.
    for (size_t at = 0; at < text.size(); at += runBytes) {
        const std::string encoded = Base64Encode(text.substr(at, runBytes));
        for (size_t pos = 0; pos < encoded.size(); pos += lineChars) {
            const size_t n = encoded.size() - pos < lineChars ? encoded.size() - pos : lineChars;
            output.append(encoded, pos, n);
            // A padded last group ends the text, not a line: no CR LF after it.
            const bool padded = at + runBytes >= text.size() && pos + n == encoded.size() && text.size() % 3 != 0;
            // With 19 groups, 57 bytes give 76 characters and a CR LF; 56 bytes also give 76, but
            // the last is "=", so none follows.
            if (n == lineChars && !padded) output += "\r\n";
        }
    }
    return 0;
}
