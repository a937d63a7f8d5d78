#pragma once

#include <QFile>
#include <QList>
#include <QTest>

// One value of WINDIR from tests/windir_rows.txt, which the end-to-end test
// reads too; ctest names the file in $WINDIR_ROWS.
struct WindirRow {
    QByteArray name;
    bool folder; // a folder of that name, given absolute; else a relative value
    QByteArray value;
};

inline QList<WindirRow> WindirRows()
{
    QFile file(qEnvironmentVariable("WINDIR_ROWS"));
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail("the WINDIR rows cannot be read from $WINDIR_ROWS", __FILE__, __LINE__);
        return {};
    }
    QList<WindirRow> rows;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QByteArrayList fields = line.split('|');
        if (fields.size() != 3 || (fields[1] != "folder" && fields[1] != "relative")) {
            QTest::qFail("a WINDIR row is not name|folder or relative|value", __FILE__, __LINE__);
            return {};
        }
        rows.append({fields[0], fields[1] == "folder", QByteArray::fromPercentEncoding(fields[2])});
    }
    return rows;
}
