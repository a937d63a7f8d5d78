#include "WindowPlacement.h"

#include "SettingsFile.h"
#include "platform/system/System.h"
#include "platform/vcl/Conversions.h"
#include "platform/vcl/Errors.h"
#include "platform/vcl/Form.h"
#include "platform/x11/Display.h"

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::Path;
using platform::Text;

Path SettingsPath;

namespace {

const Path SettingsFileName("fulgomet.ini");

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

// The user's configuration folder: $XDG_CONFIG_HOME, which only counts when
// it names an absolute folder, else ~/.config.
Path ConfigurationFolder()
{
    std::string folder = qgetenv("XDG_CONFIG_HOME").toStdString();
    if (!folder.starts_with('/')) {
        folder = qgetenv("HOME").toStdString();
        if (folder.empty())
            if (const passwd* user = ::getpwuid(::getuid()))
                folder = user->pw_dir;
        folder += "/.config";
    }
    return platform::WithoutTrailingSlashes(Path(folder));
}

// Creates folder, and the folders above it that are missing, for this user
// only; a folder that is there is left as it is.
void CreateMissingFolder(const Path& folder)
{
    struct stat status {};
    if (folder.empty() || ::stat(folder.c_str(), &status) == 0)
        return;
    CreateMissingFolder(Path(folder.bytes.substr(0, folder.bytes.rfind('/'))));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw platform::InOutError::FromErrno(errno);
}

} // namespace

Path SettingsPathFor(const Path& programFolder)
{
    if (platform::MayCreateFileIn(programFolder))
        return programFolder + SettingsFileName;
    return ConfigurationFolder() + "/brontavi/" + SettingsFileName;
}

void LoadWindowPlacement(platform::Form& form)
{
    SettingsPath = SettingsPathFor(platform::ExecutableDirectory());
    form.SetTop(ReadPlacementValue(TopKey, "200"));
    form.SetLeft(ReadPlacementValue(LeftKey, "200"));
    // A stored size may leave the window no frame or menu bar to grab, or make it
    // larger than every screen together (and its backing store gigabytes large):
    // it is kept between a client of 1 x 0 and the screens' available areas.
    // Positions are applied as stored; the window manager decides how much of an
    // off-screen window stays in sight. Screens that give no area at all (every
    // monitor asleep or off, a lid shut, a work area outside the screen) say
    // nothing of the size: it is applied as stored, so that neither the window
    // nor the next save is cut to that nothing.
    const QSize desktop = platform::AvailableDesktopSize();
    const int width = std::max(1, ReadPlacementValue(ClientWidthKey, "366"));
    const int height = std::max(0, ReadPlacementValue(ClientHeightKey, "267"));
    const bool screensHaveArea = desktop.width() > 0 && desktop.height() > 0;
    form.SetClientWidth(screensHaveArea ? std::min(width, desktop.width()) : width);
    form.SetClientHeight(screensHaveArea ? std::min(height, desktop.height()) : height);
}

void SaveWindowPlacement(const platform::Form& form)
{
    CreateMissingFolder(Path(SettingsPath.bytes.substr(0, SettingsPath.bytes.rfind('/'))));
    // Where the window cannot learn its position, the stored one is kept.
    if (platform::WindowPositionKnown()) {
        WriteSetting(SettingsPath, TopKey, std::to_string(form.Top()));
        WriteSetting(SettingsPath, LeftKey, std::to_string(form.Left()));
    }
    WriteSetting(SettingsPath, ClientWidthKey, std::to_string(form.ClientWidth()));
    WriteSetting(SettingsPath, ClientHeightKey, std::to_string(form.ClientHeight()));
}
