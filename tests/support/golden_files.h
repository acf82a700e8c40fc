#pragma once
// Pages compared with golden files in tests/cards/golden/. With OML_UPDATE_GOLDEN set in the
// environment a run writes them anew instead (read the diff!).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

inline std::string GoldenPath(const std::string& name) {
#ifdef _WIN32
    return "Z:" OML_SOURCE_DIR "/tests/cards/golden/" + name;  // the host's folders under Wine
#else
    return OML_SOURCE_DIR "/tests/cards/golden/" + name;
#endif
}

inline void ExpectGolden(const std::string& name, const std::string& page) {
    const std::string path = GoldenPath(name);
    if (std::getenv("OML_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << page;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(page, bytes.str()) << name;
}
