#pragma once

#include "platform/Text.h"

// The readme is named after the executable: its file name up to the first
// ".", then ".txt", in the executable's folder.
platform::Text ReadmePath(const platform::Text& executablePath);
platform::Text CatalogPath(const platform::Text& executablePath);
platform::Text CatalogMissingMessage(const platform::Text& product);

// Hands the file to Notepad, or says that there is no Notepad.
void ShowTextFile(const platform::Text& path);
void ShowReadme();
void ShowCatalog(const platform::Text& product);
