#include "TextFileViewer.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/System.h"

using platform::Text;

namespace {

constexpr std::size_t WindowsDirectoryBufferSize = 145;

Text DirectoryPart(const Text& path)
{
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace

Text ReadmePath(const Text& executablePath)
{
    const Text directory = DirectoryPart(executablePath);
    const Text name = executablePath.substr(directory.size());
    return platform::Cut255(directory + name.substr(0, name.find('.')) + ".txt");
}

Text CatalogPath(const Text& executablePath)
{
    return platform::Cut255(DirectoryPart(executablePath) + "catalog.txt");
}

Text CatalogMissingMessage(const Text& product)
{
    return platform::Cut255("Tarvel's Shareware Catalog is not in the same directory as " +
                            product + ".  " +
                            "The required file 'catalog.txt' was included in the " +
                            "distribution ZIP file.  Please unzip this file and try again.");
}

void ShowTextFile(const Text& path)
{
    const Text notepad = platform::GetWindowsDirectory(WindowsDirectoryBufferSize) + "/Notepad.EXE";
    if (!platform::FileExists(notepad)) {
        platform::ShowInformation("Windows Notepad could not be found.");
        return;
    }
    platform::WinExec(platform::Cut255("Notepad.exe " + path), platform::SW_SHOWNORMAL);
}

void ShowReadme()
{
    ShowTextFile(ReadmePath(platform::ExecutablePath()));
}

void ShowCatalog(const Text& product)
{
    const Text catalog = CatalogPath(platform::ExecutablePath());
    if (platform::FileExists(catalog)) {
        ShowTextFile(catalog);
        return;
    }
    platform::ShowInformation(CatalogMissingMessage(product));
}
