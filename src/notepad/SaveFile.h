#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

// What tells one version of a file from another: the file it is and its size
// and modification time. A program that rewrites the file changes at least
// one, but for a rewrite of the same size within one tick of the kernel's
// clock, which only the bytes tell.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStampOf(const struct stat& status);

// The stamp of the file path names, links followed; nothing when no ordinary
// file is there or it cannot be looked at.
std::optional<FileStamp> fileStampOf(const QByteArray& path);

// True when the file path names is an ordinary file that can be read and
// holds other bytes than these.
bool holdsOtherBytes(const QByteArray& path, const QByteArray& bytes);

// Why a path that exists is not opened or saved as a text file.
QString notAnOrdinaryFile(mode_t mode);

// Makes bytes the whole content of the file path names, following symbolic
// links to the file they name (which is created if missing) where the
// kernel's protected_symlinks rule would follow them. The shared file writer
// (fileio/FileWriter.h) replaces the file by a new one that keeps its owner,
// group, permission bits (not set-user-ID or set-group-ID), ACL and extended
// attributes, or writes it in place where a replacement could not keep all
// of them or the file has other hard links, putting its old bytes back
// should the write fail. Returns the saved file's stamp, or nothing with
// errorString saying why the old file stays as it was. A saved file whose
// folder could not be synced is saved; warning says so, and is empty
// otherwise.
std::optional<FileStamp> saveFile(const QByteArray& path, const QByteArray& bytes,
                                  QString& errorString, QString& warning);
