#include "TextFile.h"

#include "SaveFile.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");

QString translate(const char* text)
{
    return QCoreApplication::translate("TextFile", text);
}

QString limitsText()
{
    static_assert(TextFile::maximumSize == 1024 * 1024 && TextFile::maximumLines == 100'000,
                  "the text names the limits");
    return translate("Notepad opens files of up to 1 MB and 100 000 lines");
}

bool fitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// A line of a file: its bytes, then the bytes that end it (CR LF, LF, or none
// for the last line).
struct Line {
    QByteArrayView content;
    QByteArrayView ending;
};

std::vector<Line> linesOf(QByteArrayView bytes)
{
    std::vector<Line> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            lines.push_back({bytes.sliced(start), {}});
            return lines;
        }
        const qsizetype end = newline > start && bytes[newline - 1] == '\r' ? newline - 1 : newline;
        lines.push_back({bytes.sliced(start, end - start), bytes.sliced(end, newline + 1 - end)});
        start = newline + 1;
    }
}

std::vector<QStringView> linesOf(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = text.indexOf(u'\n', start);
        if (newline < 0) {
            lines.push_back(text.sliced(start));
            return lines;
        }
        lines.push_back(text.sliced(start, newline - start));
        start = newline + 1;
    }
}

} // namespace

TextFile::TextFile(QByteArray path) : m_path(std::move(path))
{
    if (!m_path.isEmpty())
        m_stamp = fileStampOf(m_path);
}

void TextFile::setPath(QByteArray path)
{
    m_path = std::move(path);
    m_stamp = fileStampOf(m_path);
}

QString TextFile::displayPath() const
{
    return QString::fromUtf8(m_path);
}

QString TextFile::fileName() const
{
    return QString::fromUtf8(m_path.sliced(m_path.lastIndexOf('/') + 1));
}

bool TextFile::changedOnDisk() const
{
    const std::optional<FileStamp> now = fileStampOf(m_path);
    return now && now != m_stamp;
}

std::optional<QString> TextFile::read()
{
    const QByteArray& name = m_path;
    struct stat status;
    // Looked at before it is opened: opening a pipe or a device may block or
    // act on the device.
    if (::stat(name.constData(), &status) != 0) {
        fail(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        m_errorString = notAnOrdinaryFile(status.st_mode);
        return std::nullopt;
    }
    if (status.st_size > maximumSize) {
        m_errorString = translate("%1; this one is larger.").arg(limitsText());
        return std::nullopt;
    }
    // Non-blocking, in case a pipe took the file's place since the look above.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return std::nullopt;
    }
    QByteArray bytes(maximumSize + 1, Qt::Uninitialized);
    qsizetype size = 0;
    int error = 0;
    if (::fstat(fd, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        m_errorString = notAnOrdinaryFile(status.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than the limit is asked for, to see a file that grew.
    while (error == 0 && size < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0 && errno != EINTR)
            error = errno;
        if (n == 0)
            break;
        if (n > 0)
            size += n;
    }
    ::close(fd);
    if (error != 0) {
        fail(error);
        return std::nullopt;
    }
    bytes.truncate(size);
    if (size > maximumSize) {
        m_errorString = translate("%1; this one is larger.").arg(limitsText());
        return std::nullopt;
    }
    if (bytes.count('\n') >= maximumLines) {
        m_errorString = translate("%1; this one has more lines.").arg(limitsText());
        return std::nullopt;
    }
    bytes.squeeze();
    m_bytes = bytes;
    m_stamp = fileStampOf(status);
    return decode(bytes);
}

bool TextFile::write(const QString& text)
{
    QString fileText = text;
    if (m_loneCarriageReturns)
        fileText.replace(carriageReturnSymbol, u'\r');
    // A character Latin-1 cannot hold would be lost, so such a file becomes UTF-8.
    const Encoding encoding =
        m_encoding == Encoding::Latin1 && !fitsLatin1(fileText) ? Encoding::Utf8 : m_encoding;
    const QByteArray bytes = encode(fileText, encoding);
    const std::optional<FileStamp> saved = saveFile(m_path, bytes, m_errorString);
    if (!saved)
        return false;
    m_stamp = saved;
    m_bytes = bytes;
    m_encoding = encoding;
    return true;
}

QString TextFile::decode(const QByteArray& bytes)
{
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
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_loneCarriageReturns = text.contains(u'\r');
    // A file that already holds the symbol could not tell it from a carriage
    // return once edited, and an edit could not keep a NUL byte.
    m_readOnly =
        bytes.contains('\0') || (m_loneCarriageReturns && text.contains(carriageReturnSymbol));
    text.replace(u'\r', carriageReturnSymbol);
    return text;
}

// The lines the user left alone are found at the start and the end of the text
// and keep their bytes; each line in between takes the ending of the line it
// replaced or, when lines were only added, of the line above them.
QByteArray TextFile::encode(const QString& text, Encoding encoding) const
{
    const bool byteOrderMark = m_byteOrderMark && encoding == Encoding::Utf8;
    const QByteArrayView oldContent =
        QByteArrayView(m_bytes).sliced(m_byteOrderMark ? utf8ByteOrderMark.size() : 0);
    const std::vector<Line> oldLines = linesOf(oldContent);
    const std::vector<QStringView> newLines = linesOf(QStringView(text));
    const qsizetype oldCount = qsizetype(oldLines.size());
    const qsizetype newCount = qsizetype(newLines.size());
    const auto unchanged = [&](qsizetype newLine, qsizetype oldLine) {
        return textOf(oldLines[size_t(oldLine)].content) == newLines[size_t(newLine)];
    };
    qsizetype head = 0;
    while (head < oldCount && head < newCount && unchanged(head, head))
        ++head;
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           unchanged(newCount - 1 - tail, oldCount - 1 - tail))
        ++tail;
    const qsizetype replacedCount = oldCount - head - tail;

    QByteArrayView usualEnding = "\n";
    for (const Line& line : oldLines) {
        if (!line.ending.isEmpty()) {
            usualEnding = line.ending;
            break;
        }
    }

    QByteArray bytes;
    bytes.reserve(m_bytes.size() + text.size() + 16);
    if (byteOrderMark)
        bytes += utf8ByteOrderMark;
    for (qsizetype i = 0; i < newCount; ++i) {
        qsizetype oldLine = -1;
        if (i < head)
            oldLine = i;
        else if (i >= newCount - tail)
            oldLine = i - newCount + oldCount;
        if (oldLine >= 0 && encoding == m_encoding)
            bytes += oldLines[size_t(oldLine)].content;
        else if (encoding == Encoding::Latin1)
            bytes += newLines[size_t(i)].toLatin1();
        else
            bytes += newLines[size_t(i)].toUtf8();
        if (i == newCount - 1)
            break;
        if (oldLine < 0) {
            oldLine = replacedCount > 0 ? head + std::min(i - head, replacedCount - 1)
                                        : std::max<qsizetype>(head - 1, 0);
        }
        // The old last line had no ending; one that now goes on takes the usual one.
        const QByteArrayView ending = oldLines[size_t(oldLine)].ending;
        bytes += ending.isEmpty() ? usualEnding : ending;
    }
    return bytes;
}

QString TextFile::textOf(QByteArrayView bytes) const
{
    return m_encoding == Encoding::Latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

void TextFile::fail(int error)
{
    m_errorString = qt_error_string(error);
}
