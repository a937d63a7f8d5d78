#pragma once

#include "TestFiles.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

// A folder's whole state, to show that a refused save changed nothing.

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
