#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");

bool fitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace

TextFile::TextFile(QString path) : m_path(std::move(path)) {}

QString TextFile::fileName() const
{
    return QFileInfo(m_path).fileName();
}

std::optional<QString> TextFile::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_errorString = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_errorString = file.errorString();
        return std::nullopt;
    }
    return decode(bytes);
}

bool TextFile::write(const QString& text)
{
    // A character Latin-1 cannot hold would be lost, so such a file becomes UTF-8.
    const Encoding encoding =
        m_encoding == Encoding::Latin1 && !fitsLatin1(text) ? Encoding::Utf8 : m_encoding;
    const QByteArray bytes = encode(text, encoding);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_errorString = file.errorString();
        return false;
    }
    m_encoding = encoding;
    return true;
}

QString TextFile::decode(const QByteArray& bytes)
{
    // The first line decides the line end style; a file that mixes styles is
    // saved with that one throughout.
    const qsizetype firstNewline = bytes.indexOf('\n');
    m_lineEnd =
        firstNewline > 0 && bytes.at(firstNewline - 1) == '\r' ? LineEnd::CrLf : LineEnd::Lf;

    m_byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
    const QByteArray content = m_byteOrderMark ? bytes.mid(utf8ByteOrderMark.size()) : bytes;
    // Stateless, so that a character cut off at the end counts as invalid.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(content);
    m_encoding = Encoding::Utf8;
    if (utf8.hasError()) {
        // Text that is not valid UTF-8 is taken as Latin-1, which maps every
        // byte to a character, so nothing is lost on the way back.
        text = QString::fromLatin1(bytes);
        m_encoding = Encoding::Latin1;
        m_byteOrderMark = false;
    }
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QByteArray TextFile::encode(const QString& text, Encoding encoding) const
{
    QString fileText = text;
    if (m_lineEnd == LineEnd::CrLf)
        fileText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (encoding == Encoding::Latin1)
        return fileText.toLatin1();
    return (m_byteOrderMark ? utf8ByteOrderMark : QByteArray()) + fileText.toUtf8();
}
