#pragma once

#include "platform/system/Text.h"

// The settings file: lines of Latin-1 bytes, each written with CR LF. A line
// holds a setting when the key occurs anywhere in it; the setting's value is
// the line without its first key.size() characters, and the last such line
// wins. The file is opened and closed within each call and read line by line,
// so its size costs time but no memory; failures raise platform::InOutError.

// The value of key in the file at path; defaultValue when there is no file or
// no line holds the key. Reading never creates a file.
platform::Text ReadSetting(const platform::Path& path, const platform::Text& key,
                           const platform::Text& defaultValue);

// Replaces every line holding key by key + value, or appends that line when
// none holds it, and writes the file back whole. If that fails part-way, the
// old file stays as it was. The new content goes to a file beside it that has
// no name until it is complete (or, where the file system makes no unnamed
// files, one named ".name.XXXXXX" from the start), which is then renamed over
// the old file. Nothing is locked.
void WriteSetting(const platform::Path& path, const platform::Text& key,
                  const platform::Text& value);
