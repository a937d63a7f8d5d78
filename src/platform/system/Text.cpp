#include "Text.h"

#include <QFile>
#include <QList>

namespace platform {

Text Cut255(Text text)
{
    if (text.size() > MaxTextLength)
        text.resize(MaxTextLength);
    return text;
}

QString ToQString(const Text& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

Text FromQString(const QString& text)
{
    Text result;
    result.reserve(std::size_t(text.size()));
    for (const uint c : text.toUcs4())
        result.push_back(c <= 0xFF ? char(c) : '?');
    return result;
}

QString PathToQString(const Path& path)
{
    return QFile::decodeName(QByteArray(path.bytes.data(), qsizetype(path.bytes.size())));
}

Path PathFromQString(const QString& path)
{
    return Path(QFile::encodeName(path).toStdString());
}

Text PathToText(const Path& path)
{
    return FromQString(PathToQString(path));
}

Path DirectoryPart(const Path& path)
{
    return Path(path.bytes.substr(0, path.bytes.rfind('/') + 1));
}

Path NamePart(const Path& path)
{
    return Path(path.bytes.substr(path.bytes.rfind('/') + 1));
}

Path WithoutTrailingSlashes(const Path& path)
{
    std::string bytes = path.bytes;
    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.pop_back();
    return Path(std::move(bytes));
}

} // namespace platform
