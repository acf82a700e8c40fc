#include "app/main_layout.h"
#include <algorithm>
#include <cstdio>

namespace {

struct LetterSize {
    char letter;
    int width, height;
};
constexpr LetterSize kLetterSizes[] = {
    {'A', 800, 600},   {'B', 1024, 768},  {'C', 1152, 864},  {'D', 1280, 768},
    {'E', 1280, 960},  {'F', 1280, 1024}, {'G', 1400, 1050}, {'H', 1600, 1200},
    {'I', 1800, 1440}, {'J', 1920, 1200}, {'K', 1920, 1440},
};

int IndexOfLetter(char letter) {
    for (int i = 0; i < static_cast<int>(std::size(kLetterSizes)); ++i)
        if (kLetterSizes[i].letter == letter) return i;
    return 5;  // "F"
}

bool ContainsId(std::initializer_list<int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

ControlPlace* Find(std::vector<ControlPlace>& places, int id) {
    for (ControlPlace& p : places)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace

MainWindowSizeChoice ChooseMainWindowSize(const std::string& letter, int customWidth, int customHeight,
                                          int screenWidth, int screenHeight) {
    if (letter == "Z") return {"Z", customWidth, customHeight};
    for (int i = IndexOfLetter(letter.empty() ? 'F' : letter[0]); i >= 0; --i) {
        const LetterSize& s = kLetterSizes[i];
        if (s.width <= screenWidth && s.height <= screenHeight) return {std::string(1, s.letter), s.width, s.height};
    }
    return {"A", 800, 600};
}

MainWindowFit FitMainWindow(const MainWindowSizeChoice& size, const ScreenFacts& screen) {
    MainWindowFit fit{size.width, size.height, false, false};
    fit.smallerThanScreen =
        size.letter == "Z" || size.width < screen.screenWidth || size.height < screen.screenHeight;
    if (fit.width > screen.workWidth) fit.width = screen.workWidth;
    if (size.width == 1024 && size.height == 768 && screen.screenWidth == 1280 && screen.screenHeight == 768) {
        fit.wideLaptopCase = true;
        fit.height = screen.workHeight - screen.menuHeight;
    } else if (fit.height > screen.workHeight) {
        fit.height = screen.workHeight - (fit.smallerThanScreen ? 0 : screen.captionHeight);
    }
    return fit;
}

int LeadingNumber(const std::string& text) {
    int value = 0;
    std::sscanf(text.c_str(), "%d", &value);
    return value;
}

void KeepWideLaptopWindowOnScreen(std::string& mainTop, std::string& mainLeft) {
    mainTop = "0";
    if (LeadingNumber(mainLeft) > 256) mainLeft = "256";
}

MainMeasures ComputeMainMeasures(int width, int height, int captionHeight) {
    MainMeasures m;
    m.width = width;
    m.height = height;
    m.menuColumnWidth = width / 5 - 10;
    m.third = (height - captionHeight) / 3;
    m.buttonAreaHeight = height - (m.third + 120) - 45;
    return m;
}

int AccountsGridHeight(int accountCount, int third) {
    // The title row and every account's row, 25 pixels each, inside the sunken edge.
    const int rows = 25 * (std::max(accountCount, 1) + 1) + 4;
    return rows >= third - 50 ? third - 3 : rows;
}

const char* BackgroundPictureName(int accountCount) { return accountCount >= 6 ? "OMBG2_BMP" : "OMBG_BMP"; }

std::vector<ControlPlace> MainControlPlaces(const MainMeasures& m, int accountCount) {
    const int W = m.width, H = m.height, mcw = m.menuColumnWidth, third = m.third;
    std::vector<ControlPlace> places = {
        {2048, 0, 0, 10, 10},
        {2049, W - 20, 0, 10, 10},
        {2012, 10, 0, W - 20, 10},
        {2050, 10, 0, W - 30, 10},
    };
    const int gridHeight = AccountsGridHeight(accountCount, third);
    places.push_back({2005, 10, 13, mcw - 5, gridHeight});
    const int pictureHeight = third - gridHeight - 10;
    if (pictureHeight > 0) places.push_back({2006, 10, gridHeight + 18, mcw, pictureHeight});
    places.push_back({2056, mcw / 2 - 45, third + 20, 90, 90});
    places.push_back({2057, mcw / 2 - 45, third + 20, 90, 90});

    // The menu buttons: 13 rows in the button area, with gaps of 5 between the groups.
    const int rowHeight = (m.buttonAreaHeight - 15) / 13;
    const int half = mcw / 2 - 7, full = mcw - 15;
    int y = third + 120;
    auto pair = [&](int left, int right) {
        places.push_back({left, 10, y, half, rowHeight});
        places.push_back({right, 10 + half, y, half, rowHeight});
        y += rowHeight;
    };
    auto whole = [&](int id) {
        places.push_back({id, 10, y, full, rowHeight});
        y += rowHeight;
    };
    pair(2030, 2031);
    pair(2032, 2033);
    y += 5;
    whole(2027);
    y += 5;
    for (int id : {2035, 2036, 2037, 2034}) whole(id);
    y += 5;
    for (int id : {2038, 2039, 2041, 2040}) whole(id);
    y += 5;
    pair(2044, 2043);
    pair(2042, 2045);

    // The top row over the header lists.
    const int d = ((W - mcw - 372) / 2 - 80) / 2;
    places.push_back({2013, mcw + 16, 13, 60, 24});
    places.push_back({2016, mcw + 76, 13, 30, 24});
    places.push_back({2014, mcw + 106, 13, 30, 24});
    places.push_back({2015, mcw + 136, 13, 30, 24});
    for (int i = 0; i < 4; ++i) places.push_back({2020 + i, mcw + 136 + d + 20 * i, 13, 19, 24});
    places.push_back({2017, (W - mcw - 397) / 2 + mcw + 146, 13, 30, 24});
    places.push_back({2001, W - 310, 13, 80, 24});
    places.push_back({2024, W - 229, 13, 22, 24});
    places.push_back({2025, W - 206, 13, 34, 24});
    places.push_back({2026, W - 172, 13, 34, 24});
    places.push_back({2029, W - 78, 13, 60, 24});

    places.push_back({2009, mcw + 16, 45, W - mcw - 26, third - 34});
    places.push_back({2008, mcw + 16, third + 20, W - mcw - 26, H - third - 65});
    return places;
}

bool IsMenuColumnControl(int id) {
    return ContainsId({2005, 2006, 2056, 2057, 2027}, id) || (id >= 2030 && id <= 2045);
}

bool IsListColumnControl(int id) {
    return ContainsId({2013, 2016, 2014, 2015, 2020, 2021, 2022, 2023, 2017, 2001, 2024, 2025, 2026, 2029, 2009, 2008},
                      id);
}

void SwapMainColumns(std::vector<ControlPlace>& places, bool listAtLeft) {
    ControlPlace* accounts = Find(places, 2005);
    ControlPlace* headers = Find(places, 2009);
    if (!accounts || !headers) return;
    // Where the menu column goes, and how far the list column moves.
    int menuLeft, listShift;
    if (listAtLeft) {
        menuLeft = headers->x + headers->w - accounts->w;
        listShift = accounts->x - headers->x;
    } else {
        // Back to the start: the header list right of the accounts list, as the window was built.
        menuLeft = headers->x;
        listShift = menuLeft + accounts->w + 11 - headers->x;
    }
    const int menuShift = menuLeft - accounts->x;
    for (ControlPlace& p : places) {
        if (IsMenuColumnControl(p.id)) p.x += menuShift;
        else if (IsListColumnControl(p.id)) p.x += listShift;
    }
}

std::string MainWindowCaption(const std::string& programTitle) {
    constexpr int kVersionHundredths = 903;
    char version[16];
    std::snprintf(version, sizeof version, "%d.%02d", kVersionHundredths / 100, kVersionHundredths % 100);
    return programTitle + " - v" + version;
}

std::string OutboxReminderText(int unsentMessages) {
    return "Reminder.\r\n\r\nYou have " + std::to_string(unsentMessages) + " unsent message" +
           (unsentMessages > 1 ? "s" : "") + " in the OutBox.";
}

std::string ClockText(int hour, int minute, bool time24) {
    char text[16];
    if (time24) {
        std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
        return text[0] == '0' ? std::string(text + 1) : std::string(text);
    }
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    std::snprintf(text, sizeof text, "%d:%02d %s", shown, minute, hour < 12 ? "AM" : "PM");
    return text;
}
