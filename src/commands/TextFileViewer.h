#pragma once

#include "platform/system/Text.h"

// The readme is named after the executable: its file name up to the first
// ".", then ".txt", in the executable's folder.
platform::Path ReadmePath(const platform::Path& executablePath);
platform::Path CatalogPath(const platform::Path& executablePath);
platform::Text CatalogMissingMessage(const platform::Text& product);

// Hands the file to Notepad, or says that there is no Notepad.
void ShowTextFile(const platform::Path& path);
void ShowReadme();
void ShowCatalog(const platform::Text& product);
