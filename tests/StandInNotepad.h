#pragma once

#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

// A stand-in Notepad that writes its tag, the number of its arguments and
// each argument to a file, each ended by a NUL byte, so that an argument may
// hold any other byte. The path is the file system's own bytes.
inline void WriteRecordingProgram(const QByteArray& path, const QString& tag)
{
    const QByteArray script =
        QString("#!/bin/sh\nprintf '%s\\0' %1 \"$#\" \"$@\" > \"$RECORD_FILE\"\n")
            .arg(tag)
            .toUtf8();
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    QVERIFY(file >= 0);
    QCOMPARE(::write(file, script.constData(), std::size_t(script.size())), ssize_t(script.size()));
    QCOMPARE(::close(file), 0);
}

inline void WriteRecordingProgram(const QString& path, const QString& tag)
{
    WriteRecordingProgram(QFile::encodeName(path), tag);
}

// The record, once the stand-in has written it; empty if it never did.
inline QByteArrayList WaitForRecord(const QString& path)
{
    QFile record(path);
    for (int i = 0; i < 200 && !(record.exists() && record.size() > 0); ++i)
        QTest::qWait(25);
    if (!record.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList fields = record.readAll().split('\0');
    fields.removeLast();
    return fields;
}
