#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Whether unnamed files (O_TMPFILE) can be made in folder.
inline bool UnnamedFilesIn(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Under the network_file_system preload, whether what NETWORK_FS_REFUSES
// lists is refused here, so that a run meant for a network home folder cannot
// pass on a local one unseen. True without the preload.
inline bool NetworkHomeInEffect()
{
    const QByteArray refuses = qgetenv("NETWORK_FS_REFUSES");
    const QString folder = QDir::tempPath();
    if (refuses.contains("tmpfile") && UnnamedFilesIn(folder))
        return false;
    if (!refuses.contains("flock"))
        return true;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool refused = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EBADF;
    ::close(fd);
    return refused;
}
