/*
 * Defines the load and save calls, both with empty bodies.
 */
#include "app/settings.h"

void LoadSettings() {}
void SaveSettings() {}
