/*
 * Writes a document's bytes to disk and later tells whether the file there is still what was
 * written. A save follows links, looks at what the final name holds, turns away anything but an
 * ordinary file, and only then calls the shared writer. The stamp it returns is kept by TextFile,
 * which compares it with a fresh one before the next overwrite and has the bytes compared only
 * where the stamps agree.
 */
#include "SaveFile.h"

#include "fileio/Descriptor.h"
#include "fileio/FileWriter.h"
#include "fileio/LinkWalk.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

FileStamp fileStampOf(const struct stat& status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
            status.st_mtim.tv_nsec};
}

std::optional<FileStamp> fileStampOf(const QByteArray& path)
{
    struct stat status;
    // A missing file gives no stamp, which changedOnDisk() takes as no change, so saving over a
    // deleted file asks nothing.
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return fileStampOf(status);
}

bool holdsOtherBytes(const QByteArray& path, const QByteArray& bytes)
{
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before fstat can tell
    // its type.
    const fileio::Descriptor file(
        ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    if (status.st_size != bytes.size())
        return true;
    // Compared a piece at a time: a copy of a large file would cost as much
    // memory as the file.
    char piece[64 * 1024];
    qsizetype compared = 0;
    for (;;) {
        const ssize_t n = ::pread(file.Get(), piece, sizeof piece, compared);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // The file may have shrunk since fstat, so its end counts as equal only once all bytes
        // were compared.
        if (n == 0)
            return compared != bytes.size();
        // The length test must come first: sliced() may not reach past the end, as it would for a
        // file that grew.
        if (compared + n > bytes.size() ||
            QByteArrayView(piece, n) != QByteArrayView(bytes).sliced(compared, n))
            return true;
        compared += n;
    }
}

// The caller has ruled out an ordinary file; one would fall through to the device text.
QString notAnOrdinaryFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("TextFile", "It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("TextFile", "It is a named pipe, not a file.");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("TextFile", "It is a socket, not a file.");
    return QCoreApplication::translate("TextFile", "It is a device, not a file.");
}

std::optional<FileStamp> saveFile(const QByteArray& path, const QByteArray& bytes,
                                  QString& errorString, QString& warning)
{
    warning.clear();
    const auto fail = [&](int error) {
        errorString = qt_error_string(error);
        return std::nullopt;
    };
    std::string target;
    if (const int error = fileio::FollowLinks(path.toStdString(), target))
        return fail(error);
    struct stat old;
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // Only ENOENT means a new file; after another error, such as EACCES, something may be there.
    if (!exists && errno != ENOENT)
        return fail(errno);
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            errorString = notAnOrdinaryFile(old.st_mode);
            return std::nullopt;
        }
        if (const int refusal = fileio::WriteRefusal(target, old))
            return fail(refusal);
    }
    // Sized, not ended at the first NUL: a UTF-16 text holds many.
    const fileio::WriteResult written = fileio::WriteFile(
        target, exists ? &old : nullptr,
        fileio::Content(std::string_view(bytes.constData(), size_t(bytes.size()))));
    if (written.foundMode != 0) {
        errorString = notAnOrdinaryFile(written.foundMode);
        return std::nullopt;
    }
    if (written.error != 0) {
        fail(written.error);
        if (written.restoreError != 0)
            errorString +=
                QCoreApplication::translate("TextFile", "\nThe old text could not be put back: %1")
                    .arg(qt_error_string(written.restoreError));
        return std::nullopt;
    }
    if (written.folderError != 0)
        warning =
            QCoreApplication::translate(
                "TextFile", "Its folder could not be synced: %1\nShould the system stop before it "
                            "writes its disks, the file may be found as it was before.")
                .arg(qt_error_string(written.folderError));
    // Taken from the writer's status, since a new look at the path could pass off another
    // program's change as this save.
    return fileStampOf(written.status);
}
