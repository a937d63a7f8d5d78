#pragma once

#include "platform/system/Text.h"

namespace platform {
class Form;
}

// The settings file; empty until the placement is first loaded, then fixed
// for the rest of the run.
extern platform::Path SettingsPath;

// Where the settings file of a program in programFolder (ending in "/") is:
// beside the program when this user may create a file there (a per-user
// install, a copied folder), else, as in an install shared by all users,
// $XDG_CONFIG_HOME/brontavi/fulgomet.ini (~/.config/brontavi/ when that is not
// set to an absolute folder), whatever lies beside the program.
platform::Path SettingsPathFor(const platform::Path& programFolder);

// Reads top, left, client width and client height, in that order, and
// applies each before reading the next; missing ones take their defaults.
void LoadWindowPlacement(platform::Form& form);

// Writes the four values the window has now, creating the settings file's
// folder first when it is missing.
void SaveWindowPlacement(const platform::Form& form);
