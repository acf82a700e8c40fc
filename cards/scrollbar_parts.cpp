#include "cards/scrollbar_parts.h"

TextboxScrollbarColorSet TextboxScrollbarColors;
