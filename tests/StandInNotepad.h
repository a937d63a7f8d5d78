#pragma once

#include <QByteArrayList>
#include <QFile>
#include <QString>
#include <QTest>

// A stand-in Notepad that writes its tag, the number of its arguments and
// each argument to a file, each ended by a NUL byte, so that an argument may
// hold any other byte.
inline void WriteRecordingProgram(const QString& path, const QString& tag)
{
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\nprintf '%s\\0' %1 \"$#\" \"$@\" > \"$RECORD_FILE\"\n")
                     .arg(tag)
                     .toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFile::ExeOwner);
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
