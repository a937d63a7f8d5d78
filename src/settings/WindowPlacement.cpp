#include "WindowPlacement.h"

#include "SettingsFile.h"
#include "platform/Application.h"
#include "platform/Conversions.h"
#include "platform/Form.h"

#include <algorithm>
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

// A stored size may leave the window no frame or menu bar to grab, or make it
// larger than every screen together (and its backing store gigabytes large):
// it is kept between a client of 1 x 0 and the screens' available areas.
// Positions are applied as stored; the window manager decides how much of an
// off-screen window stays in sight.
int BoundedSize(int value, int smallest, int largest)
{
    return std::max(smallest, std::min(value, largest));
}

} // namespace

void LoadWindowPlacement(platform::Form& form)
{
    SettingsPath = platform::Cut255(platform::ExecutableDirectory() + "fulgomet.ini");
    form.SetTop(ReadPlacementValue(TopKey, "200"));
    form.SetLeft(ReadPlacementValue(LeftKey, "200"));
    const QSize desktop = platform::AvailableDesktopSize();
    form.SetClientWidth(BoundedSize(ReadPlacementValue(ClientWidthKey, "366"), 1, desktop.width()));
    form.SetClientHeight(
        BoundedSize(ReadPlacementValue(ClientHeightKey, "267"), 0, desktop.height()));
}

void SaveWindowPlacement(const platform::Form& form)
{
    WriteSetting(SettingsPath, TopKey, std::to_string(form.Top()));
    WriteSetting(SettingsPath, LeftKey, std::to_string(form.Left()));
    WriteSetting(SettingsPath, ClientWidthKey, std::to_string(form.ClientWidth()));
    WriteSetting(SettingsPath, ClientHeightKey, std::to_string(form.ClientHeight()));
}
