# Builds the spelling dictionary words.db3 from a plain word list (one word a line, UTF-8).
# Format: the line "PWRSPELL WORDS 1", then the words in lower case (ASCII letters; the checker
# folds the others when it loads), sorted and each once, one a line, LF line ends, UTF-8.
# Usage: cmake -DIN=<word list> -DOUT=<words.db3> -P make_words.cmake
if(NOT IN OR NOT OUT)
  message(FATAL_ERROR "make_words.cmake needs -DIN=<word list> -DOUT=<dictionary>")
endif()
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "word list ${IN} not found: install the wamerican package")
endif()
file(STRINGS "${IN}" words ENCODING UTF-8)
list(TRANSFORM words STRIP)
list(FILTER words EXCLUDE REGEX "^$")
list(TRANSFORM words TOLOWER)
list(REMOVE_DUPLICATES words)
list(SORT words)
list(LENGTH words count)
if(count LESS 1000)
  message(FATAL_ERROR "word list ${IN} holds only ${count} words")
endif()
string(JOIN "\n" body ${words})
file(WRITE "${OUT}.tmp" "PWRSPELL WORDS 1\n${body}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
