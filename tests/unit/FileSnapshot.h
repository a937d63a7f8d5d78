#pragma once

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

// Small helpers for the settings file tests: files put down and read back,
// and a folder's whole state, to show that a refused save changed nothing.

inline bool PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Hidden entries included, so that a temporary file left behind shows up.
inline QStringList Entries(const QString& directory)
{
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Each entry's name, kind and permission bits, and a regular file's bytes;
// a FIFO is never opened.
inline QByteArrayList Describe(const QString& directory)
{
    QByteArrayList result;
    for (const QString& name : Entries(directory)) {
        const QString path = directory + "/" + name;
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            return {"(lstat failed)"};
        QByteArray line = name.toLatin1() + " " + QByteArray::number(status.st_mode, 8);
        if (S_ISREG(status.st_mode))
            line += " " + FileBytes(path).toHex();
        result << line;
    }
    return result;
}
