/*
 * Converts the wizard's settings and the text box's scroll-bar colours to and from one text. The
 * key tables drive reading and writing alike, so a key and its field stay paired in both
 * directions. Reading finds the message in a scan of its own, because it stands outside the
 * sections, then looks up the rest by section and key and fills certain gaps with defaults.
 */
#include "cards/wizard_settings_file.h"

#include "base/ini_file.h"
#include "cards/card_file.h"

namespace {

constexpr std::string_view MessageKey = "Message=";

// The seven part colours as the file reads them when their keys are empty; HiLight is one below
// white here, unlike the reset colours.
constexpr ScrollbarPartColors FileDefaultParts{0, 13423316, 16777214, 13423316, 8684164, 4473412, 14474972};

// Pairs a key with a field through a pointer to member, so one loop can read or write all the part
// colours.
struct PartKey {
    const char* key;
    int ScrollbarPartColors::* part;
};
// In the order the file holds them.
constexpr PartKey kPartKeys[] = {
    {"Face", &ScrollbarPartColors::Face},       {"Track", &ScrollbarPartColors::Track},
    {"Arrow", &ScrollbarPartColors::Arrow},     {"3DLight", &ScrollbarPartColors::Light3D},
    {"HiLight", &ScrollbarPartColors::HiLight}, {"Shadow", &ScrollbarPartColors::Shadow},
    {"DarkShadow", &ScrollbarPartColors::DarkShadow},
};

using SlotTexts = std::array<std::string, WizardSlots> WizardSlotArrays::*;
struct SlotKey {
    const char* key;
    SlotTexts texts;
};
constexpr SlotKey kSlotTextKeys[] = {
    {"Width", &WizardSlotArrays::Width},
    {"Padding", &WizardSlotArrays::Padding},
    {"Style", &WizardSlotArrays::Style},
    {"Scroll", &WizardSlotArrays::Scroll},
};

// Key("File", 12) gives "File12"; slot numbers carry no leading zero.
std::string Key(const char* name, int slot) { return name + std::to_string(slot); }

std::string OrWhenEmpty(std::string text, const char* otherwise) { return text.empty() ? otherwise : text; }

}  // namespace

std::string WriteWizardText(const WizardSettingsValues& w, const TextboxScrollbarColorSet& s) {
    std::string out;
    // The message goes first so that the reader's scan, which stops at the first match, meets it
    // before anything in the sections.
    out.append(MessageKey).append(CardMessageToLine(w.Message)).append("\r\n");
    AppendIniSection(out, "Scrollbar");
    for (const PartKey& k : kPartKeys) AppendIniKey(out, k.key, std::to_string(s.*k.part));
    AppendIniKey(out, "Transparent", std::to_string(s.Transparent));
    AppendIniKey(out, "TransColor", s.TransColor);
    AppendIniSection(out, "Wizard");
    AppendIniKey(out, "MessageColor", w.MessageColor);
    AppendIniKey(out, "Placement", w.Placement);
    AppendIniKey(out, "Opacity", w.Opacity);
    AppendIniKey(out, "TTime", w.TTime);
    AppendIniKey(out, "VTime", w.VTime);
    AppendIniKey(out, "SlideShow", w.SlideShow);
    // Slots are written array by array, File0 to File12 before Color0; six arrays of thirteen make
    // 78 of the lines.
    for (int n = 0; n < WizardSlots; ++n) AppendIniKey(out, Key("File", n), w.File[n]);
    for (int n = 0; n < WizardSlots; ++n) AppendIniKey(out, Key("Color", n), std::to_string(w.Color[n]));
    for (const SlotKey& k : kSlotTextKeys)
        for (int n = 0; n < WizardSlots; ++n) AppendIniKey(out, Key(k.key, n), (w.*k.texts)[n]);
    AppendIniKey(out, "WEBPage", w.WEBPage);
    AppendIniKey(out, "WEBPageDir", w.WEBPageDir);
    return out;
}

void ReadWizardText(std::string_view text, WizardSettingsValues& w, TextboxScrollbarColorSet& s) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find_first_of("\r\n", pos);
        const std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        // The key must start the line in exactly this letter case, and the first such line wins.
        if (line.substr(0, MessageKey.size()) == MessageKey) {
            w.Message = CardMessageFromLine(line.substr(MessageKey.size()));
            break;
        }
        if (end == std::string_view::npos) break;
        // CR LF counts as one break, a lone CR or LF also as one: in "A\r\nB" the break is at 1
        // and the next line starts at 3.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }

    const IniIndex keys(ParseIniText(text));
    const auto bar = [&](std::string_view key) { return keys.Value("Scrollbar", key); };
    const auto wiz = [&](std::string_view key) { return keys.Value("Wizard", key); };

    for (const PartKey& k : kPartKeys) {
        const std::string t = bar(k.key);
        // The test is on the text, not the number, so a stored "0" counts as a value and does not
        // bring in the default.
        s.*k.part = t.empty() ? FileDefaultParts.*k.part : CardWholeNumber(t);
    }
    // There is no default here: with an empty value the record keeps what it held before the call.
    if (const std::string t = bar("Transparent"); !t.empty()) s.Transparent = CardWholeNumber(t);
    s.TransColor = OrWhenEmpty(bar("TransColor"), "FF00FF");

    w.MessageColor = OrWhenEmpty(wiz("MessageColor"), "000000");
    w.Placement = wiz("Placement");
    w.Opacity = OrWhenEmpty(wiz("Opacity"), "100");
    // Anything but exactly "1" becomes "0", so the field holds one of two texts after reading.
    // WEBPage follows the same rule.
    w.SlideShow = wiz("SlideShow") == "1" ? "1" : "0";
    w.WEBPage = wiz("WEBPage") == "1" ? "1" : "0";
    w.WEBPageDir = OrWhenEmpty(wiz("WEBPageDir"), "C:\\");
    w.TTime = OrWhenEmpty(wiz("TTime"), "5");
    w.VTime = OrWhenEmpty(wiz("VTime"), "4");
    for (int n = 0; n < WizardSlots; ++n) {
        // Every slot is overwritten, so an empty value clears the slot's earlier text. Widths and
        // paddings get no "0" here; FillEmptyWidthsAndPaddings supplies it.
        w.File[n] = wiz(Key("File", n));
        w.Color[n] = CardWholeNumber(wiz(Key("Color", n)));
        for (const SlotKey& k : kSlotTextKeys) (w.*k.texts)[n] = wiz(Key(k.key, n));
    }
}

// The cast narrows the assignment to the base part, so Transparent and TransColor keep their
// values.
void ApplyMissingWizardFile(TextboxScrollbarColorSet& s) { static_cast<ScrollbarPartColors&>(s) = FileDefaultParts; }
