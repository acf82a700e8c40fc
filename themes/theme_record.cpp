/*
 * Turns theme lines into records of 43 text fields and back, with one string of field kinds
 * steering both directions. Reading and writing pass through ReadThemeLine and WriteThemeLine, so
 * the kind string, the field enum and the built-in records must keep the same order and length.
 * Earlier lines are widened to the present layout on reading.
 */
#include "themes/theme_record.h"

#include "base/record_line.h"
#include "text/text_util.h"

const char* const ThemeFieldKinds = "TTTTTTTTTTTNNTNNTTTTTTTTTNNTNNNNNNNNNNTTTNT";

// The record is touched only after the whole line has been read, so a damaged line leaves it as it
// was.
bool ReadThemeLine(std::string_view line, ThemeRecord& record) {
    std::vector<std::string> fields;
    if (!ReadRecordLine(line, ThemeFieldKinds, fields)) return false;
    record.field = std::move(fields);
    return true;
}

std::string WriteThemeLine(const ThemeRecord& record) { return WriteRecordLine(record.field, ThemeFieldKinds); }

std::vector<ThemeRecord> ReadThemeFileText(std::string_view bytes) {
    std::vector<ThemeRecord> records;
    for (const std::string& line : RecordLines(bytes)) {
        ThemeRecord r;
        if (ReadThemeLine(line, r)) records.push_back(std::move(r));
    }
    return records;
}

bool ThemeNameMatches(const std::string& storedName, const std::string& requested) {
    return ansi::Lower(ansi::Trim(storedName)) == ansi::Lower(requested);
}

bool ReadOldThemeLine(std::string_view line, ThemeRecord& record) {
    // The kinds without position 1, the category: 42 letters for the 42 fields, and the insert
    // below brings the list back to 43.
    const std::string kinds = std::string(1, ThemeFieldKinds[0]) + (ThemeFieldKinds + 2);
    std::vector<std::string> fields;
    if (!ReadRecordLine(line, kinds, fields)) return false;
    fields.insert(fields.begin() + 1, "General");
    record.field = std::move(fields);
    return true;
}

ThemeRecord DefaultThemeRecord(const std::string& programFolder) {
    ThemeRecord r;
    // The values follow ThemeFieldIndex by position, so a new field needs its value at the same
    // place here.
    r.field = {"Default", "General", programFolder + "om_Data\\om_Stationery", "3", "0", "0", "100", "100", "10", "0",
               "Arial", "8208128", "16777215", "Arial", "8208128", "16250871", "", "2", "", "1", "", "1",
               programFolder + "om_Data\\om_MailMe", "", "My Number 1 Tagline is: I LOVE Ostra Mail!", "0", "0", "1",
               "0", "0", "1", "14149612", "8208128", "255", "11", "0", "11", "2", "10", "", "", "0", ""};
    return r;
}

ThemeRecord PlainTextThemeRecord(const std::string& programFolder) {
    ThemeRecord r = DefaultThemeRecord(programFolder);
    r[TfName] = "Plain Text";
    r[TfMarginTop] = "50";
    r[TfTagFile] = "";
    r[TfFullScreenFlag] = "0";
    r[TfBarBaseColor] = "12632256";
    r[TfBarFaceColor] = "12632256";
    r[TfBorderColor] = "8208128";
    r[TfBorderWidth] = "0";
    r[TfMailToPosition] = "L";
    r[TfMailToRandom] = "0";
    return r;
}
