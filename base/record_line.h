#pragma once
// The comma-separated record lines of the theme and scroll-bar files: texts in double quotes
// without any escaping (a stored text never holds a double quote), numbers as bare decimal
// integers, no blanks around the commas. Pure text work; builds natively.
#include <string>
#include <string_view>
#include <vector>

// One field kind per position: 'T' text, 'N' number. Fills `fields` (numbers as their decimal
// text, an empty number read as "0"); false when the line does not hold that many fields in
// that form, so a damaged line costs only its own record.
bool ReadRecordLine(std::string_view line, std::string_view kinds, std::vector<std::string>& fields);
// The line (without CR LF) of `fields` by `kinds`: texts quoted, with any double quote and any
// CR or LF taken out; numbers written as whole decimal numbers.
std::string WriteRecordLine(const std::vector<std::string>& fields, std::string_view kinds);
// The leading decimal integer of a text after blanks ("-" allowed); 0 when there is none.
long RecordNumber(std::string_view text);
// The lines of a file, split at CR LF or LF, without the last empty one.
std::vector<std::string> RecordLines(std::string_view bytes);
