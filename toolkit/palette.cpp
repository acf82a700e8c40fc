#include "toolkit/palette.h"

void CreateBrushTable() {}
void DeleteBrushTable() {}
void CreateFontTable() {}
void DeleteCreatedFonts() {}
