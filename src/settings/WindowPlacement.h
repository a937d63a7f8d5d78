#pragma once

#include "platform/Text.h"

namespace platform {
class Form;
}

// The settings file beside the executable; empty until the placement is
// first loaded, then fixed for the rest of the run.
extern platform::Text SettingsPath;

// Reads top, left, client width and client height, in that order, and
// applies each before reading the next; missing ones take their defaults.
void LoadWindowPlacement(platform::Form& form);

// Writes the four values the window has now.
void SaveWindowPlacement(const platform::Form& form);
