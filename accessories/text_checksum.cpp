/*
 * Sums the bytes twice over, so their order counts: "ab" gives 19136707, "ba" 19202243.
 */
#include "accessories/text_checksum.h"

uint32_t TextChecksum(const std::string& text) {
    uint32_t s1 = 0, s2 = 0;
    for (unsigned char b : text) {
        s1 += b;
        s2 += s1;
    }
    return (s2 << 16) + s1;
}
