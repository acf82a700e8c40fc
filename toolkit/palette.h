#pragma once
#include <windows.h>

void CreateBrushTable();
void DeleteBrushTable();
void CreateFontTable();
void DeleteCreatedFonts();
