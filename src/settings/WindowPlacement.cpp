#include "WindowPlacement.h"

#include "SettingsFile.h"
#include "platform/Application.h"
#include "platform/Conversions.h"
#include "platform/Display.h"
#include "platform/Form.h"

#include <cstdint>

using platform::Text;

Text SettingsPath;

namespace {

const Text TopKey = "window_top_posn=";
const Text LeftKey = "window_left_posn=";
const Text ClientWidthKey = "window_ClientWidth=";
const Text ClientHeightKey = "window_ClientHeight=";

// The window keeps each value in 16 bits: 65736 reads as 200.
int ReadPlacementValue(const Text& key, const Text& defaultValue)
{
    const std::int32_t value = platform::StrToInt(ReadSetting(SettingsPath, key, defaultValue));
    return std::int16_t(std::uint16_t(std::uint32_t(value)));
}

} // namespace

void LoadWindowPlacement(platform::Form& form)
{
    SettingsPath = platform::Cut255(platform::ExecutableDirectory() + "fulgomet.ini");
    form.SetTop(ReadPlacementValue(TopKey, "200"));
    form.SetLeft(ReadPlacementValue(LeftKey, "200"));
    form.SetClientWidth(ReadPlacementValue(ClientWidthKey, "366"));
    form.SetClientHeight(ReadPlacementValue(ClientHeightKey, "267"));
}

void SaveWindowPlacement(const platform::Form& form)
{
    // Where the window cannot learn its position, the stored one is kept.
    if (platform::WindowPositionKnown()) {
        WriteSetting(SettingsPath, TopKey, std::to_string(form.Top()));
        WriteSetting(SettingsPath, LeftKey, std::to_string(form.Left()));
    }
    WriteSetting(SettingsPath, ClientWidthKey, std::to_string(form.ClientWidth()));
    WriteSetting(SettingsPath, ClientHeightKey, std::to_string(form.ClientHeight()));
}
