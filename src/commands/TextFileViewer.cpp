#include "TextFileViewer.h"

#include "platform/system/System.h"
#include "platform/vcl/Dialogs.h"

using platform::Path;
using platform::Text;

namespace {

// The buffer the Windows folder is asked for with; the folder comes whole
// whatever its length.
constexpr std::size_t WindowsDirectoryBufferSize = 145;

} // namespace

Path ReadmePath(const Path& executablePath)
{
    const Path directory = platform::DirectoryPart(executablePath);
    const std::string name = platform::NamePart(executablePath).bytes;
    // The name "tool.v2.exe" gives "tool.txt". Without a "." find returns npos and substr keeps
    // the whole name. The directory is joined as it is, so it must bring its own closing
    // separator.
    return directory + Path(name.substr(0, name.find('.'))) + ".txt";
}

Path CatalogPath(const Path& executablePath)
{
    return platform::DirectoryPart(executablePath) + "catalog.txt";
}

Text CatalogMissingMessage(const Text& product)
{
    return platform::Cut255("Tarvel's Shareware Catalog is not in the same directory as " +
                            product + ".  " +
                            "The required file 'catalog.txt' was included in the " +
                            "distribution ZIP file.  Please unzip this file and try again.");
}

void ShowTextFile(const Path& path)
{
    const Path notepad = platform::GetWindowsDirectory(WindowsDirectoryBufferSize) + "/Notepad.EXE";
    if (!platform::FileExists(notepad)) {
        platform::ShowInformation("Windows Notepad could not be found.");
        return;
    }
    // The command line is never cut: a path cut short would open another file.
    platform::WinExec(Path("Notepad.exe ") + path, platform::SW_SHOWNORMAL);
}

void ShowReadme()
{
    ShowTextFile(ReadmePath(platform::ExecutablePath()));
}

void ShowCatalog(const Text& product)
{
    const Path catalog = CatalogPath(platform::ExecutablePath());
    if (platform::FileExists(catalog)) {
        ShowTextFile(catalog);
        return;
    }
    platform::ShowInformation(CatalogMissingMessage(product));
}
