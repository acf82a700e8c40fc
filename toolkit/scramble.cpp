/*
 * Replaces each character in the range by another, chosen by its value and its position modulo 61,
 * and turns it back. ScrambleText adds the position's shift and then looks up forward;
 * UnscrambleText looks up backward and then subtracts. Both use the same tables, built on the
 * first call, so a change to the seed, the generator or the order of its calls makes stored texts
 * unreadable.
 */
#include "toolkit/scramble.h"
#include <array>
#include <cstdint>

namespace {

constexpr int First = 32;
constexpr int Count = 223;  // the characters 32 to 254
constexpr int KeyLength = 61;

struct Tables {
    std::array<uint8_t, Count> forward{};
    std::array<uint8_t, Count> backward{};
    std::array<uint8_t, KeyLength> shift{};
};

// Built from a fixed seed by the program's own generator, so the tables never change between
// runs or builds: scrambled passwords stay readable.
Tables BuildTables() {
    Tables t;
    uint32_t state = 0x4F4D4C31u;
    auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(bound));
    };
    for (int i = 0; i < Count; ++i) t.forward[i] = static_cast<uint8_t>(i);
    for (int i = Count - 1; i > 0; --i) {
        int j = next(i + 1);
        std::swap(t.forward[i], t.forward[j]);
    }
    for (int i = 0; i < Count; ++i) t.backward[t.forward[i]] = static_cast<uint8_t>(i);
    // Shifts run from 1 to 222, so none is 0 modulo 223.
    for (int i = 0; i < KeyLength; ++i) t.shift[i] = static_cast<uint8_t>(1 + next(Count - 1));
    return t;
}

const Tables& GetTables() {
    static const Tables tables = BuildTables();
    return tables;
}

bool InRange(unsigned char c) { return c >= First && c < First + Count; }

}  // namespace

std::string& ScrambleText(std::string& text) {
    const Tables& t = GetTables();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!InRange(c)) continue;
        // With shift 5, character 254 gives (222 + 5) % 223 = 4, and 32 + forward[4] is stored.
        // The result lies in 32 to 254 again, so UnscrambleText recognises it.
        int index = (c - First + t.shift[i % KeyLength]) % Count;
        text[i] = static_cast<char>(First + t.forward[index]);
    }
    return text;
}

std::string& UnscrambleText(std::string& text) {
    const Tables& t = GetTables();
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!InRange(c)) continue;
        // Adding Count first keeps the difference from going negative: 4 + 223 - 5 = 222,
        // character 254 again.
        int index = (t.backward[c - First] + Count - t.shift[i % KeyLength]) % Count;
        text[i] = static_cast<char>(First + index);
    }
    return text;
}
