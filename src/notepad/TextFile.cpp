#include "TextFile.h"

#include "SaveFile.h"
#include "fileio/LinkWalk.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");
const QByteArray utf16LeByteOrderMark("\xFF\xFE");
const QByteArray utf16BeByteOrderMark("\xFE\xFF");

QString limitsText()
{
    static_assert(TextFile::maximumSize == 50 * 1024 * 1024 &&
                      TextFile::maximumLineLength == 1024 * 1024 &&
                      TextFile::linesInAnySize == 100'000 && TextFile::bytesPerMoreLine == 80,
                  "the text names the limits");
    return QCoreApplication::translate(
        "TextFile", "Notepad opens files of up to 50 MB with up to 100 000 lines and one more "
                    "line for every 80 bytes, none of them longer than 1 MB");
}

// What the bytes 0x80 to 0x9F stand for in Windows-1252; the five it leaves
// undefined keep their Latin-1 meaning, so every byte reads as a character
// and writes back as itself.
constexpr char16_t windows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isC1(char byte)
{
    return uchar(byte) >= 0x80 && uchar(byte) < 0xA0;
}

QString fromSingleByte(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            c = QChar(windows1252[c.unicode() - 0x80]);
    }
    return text;
}

// The line's text if it is valid UTF-8. Stateless, so that a character cut
// off at the end counts as invalid; a byte order mark is a character here.
std::optional<QString> fromUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString lineText(QByteArrayView bytes)
{
    std::optional<QString> text = fromUtf8(bytes);
    return text ? *std::move(text) : fromSingleByte(bytes);
}

// The byte that stands for c in a single-byte encoding, or -1.
int singleByte(char16_t c, bool windows)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    if (!windows)
        return c <= 0xFF ? c : -1;
    const auto* found = std::find(std::begin(windows1252), std::end(windows1252), c);
    return found == std::end(windows1252) ? -1 : 0x80 + int(found - std::begin(windows1252));
}

// A line of a file: its bytes, then the bytes that end it (CR LF, LF, a
// carriage return alone as old Mac files end their lines, or none for the
// last line).
struct Line {
    QByteArrayView content;
    QByteArrayView ending;
};

// The first byte from first up to last that is byte, or last: memchr, which
// a save runs over every byte of a large file, goes far faster than a loop.
const char* firstOf(const char* first, const char* last, char byte)
{
    // An empty view may have no data at all, which memchr must not be given.
    if (first == last)
        return last;
    const void* found = std::memchr(first, byte, std::size_t(last - first));
    return found ? static_cast<const char*>(found) : last;
}

// Where the ending of the line that starts at start begins, or the end.
qsizetype contentEnd(QByteArrayView bytes, qsizetype start)
{
    const char* const first = bytes.data() + start;
    const char* const newline = firstOf(first, bytes.data() + bytes.size(), '\n');
    return firstOf(first, newline, '\r') - bytes.data();
}

qsizetype endingSize(QByteArrayView bytes, qsizetype end)
{
    if (end >= bytes.size())
        return 0;
    return bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
}

// The line of bytes that starts at start.
Line lineAt(QByteArrayView bytes, qsizetype start)
{
    const qsizetype end = contentEnd(bytes, start);
    return {bytes.sliced(start, end - start), bytes.sliced(end, endingSize(bytes, end))};
}

// Where the line after the one that starts at start begins; past the end
// after the last line.
qsizetype nextLineStart(QByteArrayView bytes, qsizetype start)
{
    const qsizetype end = contentEnd(bytes, start);
    const qsizetype ending = endingSize(bytes, end);
    return ending == 0 ? bytes.size() + 1 : end + ending;
}

// Where the line before the one that starts at start (or past the end)
// begins.
qsizetype previousLineStart(QByteArrayView bytes, qsizetype start)
{
    // Where the previous line's ending starts; the last line has none.
    qsizetype end = start > bytes.size() ? bytes.size() : start - 1;
    if (end > 0 && end < bytes.size() && bytes[end] == '\n' && bytes[end - 1] == '\r')
        --end;
    if (end <= 0)
        return 0;
    // The last LF before it, then a lone CR after that one.
    const void* newline = ::memrchr(bytes.data(), '\n', std::size_t(end));
    const qsizetype after = newline ? static_cast<const char*>(newline) - bytes.data() + 1 : 0;
    const void* carriageReturn =
        end > after ? ::memrchr(bytes.data() + after, '\r', std::size_t(end - after)) : nullptr;
    return carriageReturn ? static_cast<const char*>(carriageReturn) - bytes.data() + 1 : after;
}

// Every LF ends a line, and every CR that no LF follows.
qsizetype lineCount(QByteArrayView bytes)
{
    qsizetype count = 1 + std::count(bytes.begin(), bytes.end(), '\n');
    const char* const last = bytes.data() + bytes.size();
    for (const char* c = firstOf(bytes.data(), last, '\r'); c != last;
         c = firstOf(c + 1, last, '\r'))
        count += c + 1 == last || c[1] != '\n';
    return count;
}

// The lines of a text at hand, split at '\n'.
class StringLines : public TextLines {
public:
    explicit StringLines(const QString& text)
    {
        for (qsizetype start = 0;;) {
            const qsizetype newline = text.indexOf(u'\n', start);
            m_lines.push_back(
                QStringView(text).sliced(start, (newline < 0 ? text.size() : newline) - start));
            if (newline < 0)
                break;
            start = newline + 1;
        }
    }
    qsizetype count() const override { return qsizetype(m_lines.size()); }
    QString line(qsizetype index) const override { return m_lines[size_t(index)].toString(); }

private:
    std::vector<QStringView> m_lines;
};

// A line's hash and its index, sorted by hash and then index.
using HashedLine = std::pair<size_t, qsizetype>;

// Between the first and the last changed line, which old line each new line
// leaves as it was (oldLineOf, indexed from newBegin, -1 where none). A line
// found once in each text is an anchor, and the longest run of anchors in the
// same order in both is kept; between two anchors each line is the next old
// line after the last one taken that reads the same. So lines left alone keep
// their bytes also where their text would give other bytes, in a time about
// linear in the lines.
template <typename OldText, typename NewText>
void matchChangedLines(const OldText& oldText, const NewText& newText, qsizetype oldBegin,
                       qsizetype oldEnd, qsizetype newBegin, qsizetype newEnd,
                       std::vector<qsizetype>& oldLineOf)
{
    std::vector<HashedLine> oldHashes;
    oldHashes.reserve(size_t(oldEnd - oldBegin));
    for (qsizetype line = oldBegin; line < oldEnd; ++line)
        oldHashes.emplace_back(qHash(oldText(line)), line);
    std::vector<HashedLine> newHashes;
    newHashes.reserve(size_t(newEnd - newBegin));
    for (qsizetype line = newBegin; line < newEnd; ++line)
        newHashes.emplace_back(qHash(newText(line)), line);
    std::vector<size_t> hashOfNew(newHashes.size());
    for (size_t i = 0; i < newHashes.size(); ++i)
        hashOfNew[i] = newHashes[i].first;
    std::sort(oldHashes.begin(), oldHashes.end());
    std::sort(newHashes.begin(), newHashes.end());
    const auto withHash = [](const std::vector<HashedLine>& hashes, size_t hash) {
        return std::equal_range(
            hashes.begin(), hashes.end(), HashedLine{hash, 0},
            [](const HashedLine& a, const HashedLine& b) { return a.first < b.first; });
    };
    const auto matched = [&](qsizetype line) -> qsizetype& {
        return oldLineOf[size_t(line - newBegin)];
    };

    // Anchors as (new line, old line), in the order of the new lines.
    std::vector<std::pair<qsizetype, qsizetype>> anchors;
    for (qsizetype line = newBegin; line < newEnd; ++line) {
        const size_t hash = hashOfNew[size_t(line - newBegin)];
        const auto [newFirst, newLast] = withHash(newHashes, hash);
        const auto [oldFirst, oldLast] = withHash(oldHashes, hash);
        if (newLast - newFirst == 1 && oldLast - oldFirst == 1 &&
            oldText(oldFirst->second) == newText(line))
            anchors.emplace_back(line, oldFirst->second);
    }
    // The longest run of anchors whose old lines also rise, by patience sorting.
    std::vector<size_t> runEnds;
    std::vector<qsizetype> before(anchors.size(), -1);
    for (size_t i = 0; i < anchors.size(); ++i) {
        const auto place = std::lower_bound(
            runEnds.begin(), runEnds.end(), anchors[i].second,
            [&](size_t end, qsizetype oldLine) { return anchors[end].second < oldLine; });
        if (place != runEnds.begin())
            before[i] = qsizetype(*(place - 1));
        if (place == runEnds.end())
            runEnds.push_back(i);
        else
            *place = i;
    }
    for (qsizetype i = runEnds.empty() ? -1 : qsizetype(runEnds.back()); i >= 0;
         i = before[size_t(i)])
        matched(anchors[size_t(i)].first) = anchors[size_t(i)].second;

    qsizetype lastOld = oldBegin - 1;
    qsizetype nextAnchorOld = oldBegin - 1;
    for (qsizetype line = newBegin; line < newEnd; ++line) {
        if (matched(line) >= 0) {
            lastOld = matched(line);
            continue;
        }
        if (nextAnchorOld <= lastOld) {
            nextAnchorOld = oldEnd;
            for (qsizetype later = line + 1; later < newEnd; ++later) {
                if (matched(later) >= 0) {
                    nextAnchorOld = matched(later);
                    break;
                }
            }
        }
        const size_t hash = hashOfNew[size_t(line - newBegin)];
        const auto next =
            std::lower_bound(oldHashes.begin(), oldHashes.end(), HashedLine{hash, lastOld + 1});
        if (next != oldHashes.end() && next->first == hash && next->second < nextAnchorOld &&
            oldText(next->second) == newText(line)) {
            matched(line) = next->second;
            lastOld = next->second;
        }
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
    m_stampHoldsBytes = false;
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
    return now && (now != m_stamp || (m_stampHoldsBytes && holdsOtherBytes(m_path, m_bytes)));
}

std::optional<QString> TextFile::read()
{
    // Links are followed only where the kernel's protected_symlinks rule
    // would follow them, as a save follows them.
    std::string name;
    if (const int error = fileio::FollowLinks(m_path.toStdString(), name)) {
        fail(error);
        return std::nullopt;
    }
    struct stat status;
    // Looked at before it is opened: opening a pipe or a device may block or
    // act on the device.
    if (::stat(name.c_str(), &status) != 0) {
        fail(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        m_errorString = notAnOrdinaryFile(status.st_mode);
        return std::nullopt;
    }
    if (status.st_size > maximumSize) {
        m_errorString =
            QCoreApplication::translate("TextFile", "%1; this one is larger.").arg(limitsText());
        return std::nullopt;
    }
    // Non-blocking, in case a pipe took the file's place since the look above.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return std::nullopt;
    }
    if (::fstat(fd, &status) != 0) {
        fail(errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        m_errorString = notAnOrdinaryFile(status.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    // Sized to the file, with one byte more to see a file that grew; one that
    // grows while it is read is read on up to one byte past the limit.
    QByteArray bytes(qsizetype(std::min<qint64>(status.st_size, maximumSize)) + 1,
                     Qt::Uninitialized);
    qsizetype size = 0;
    int error = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > maximumSize)
                break;
            bytes.resize(std::min<qsizetype>(2 * size, maximumSize + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0 && errno != EINTR) {
            error = errno;
            break;
        }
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
        m_errorString =
            QCoreApplication::translate("TextFile", "%1; this one is larger.").arg(limitsText());
        return std::nullopt;
    }
    // The last line counts whether or not it has an ending; a line's length
    // is counted without its ending, whichever it is.
    qint64 lines = 0;
    qsizetype longest = 0;
    for (qsizetype start = 0; start < size; ++lines) {
        const qsizetype end = contentEnd(bytes, start);
        longest = std::max(longest, end - start);
        start = end + std::max<qsizetype>(endingSize(bytes, end), 1);
    }
    if (lines > maximumLinesFor(size)) {
        m_errorString = QCoreApplication::translate("TextFile", "%1; this one has more lines.")
                            .arg(limitsText());
        return std::nullopt;
    }
    if (longest > maximumLineLength) {
        m_errorString = QCoreApplication::translate("TextFile", "%1; this one has a longer line.")
                            .arg(limitsText());
        return std::nullopt;
    }
    m_bytes = bytes;
    m_stamp = fileStampOf(status);
    m_stampHoldsBytes = true;
    m_holdsLastText = true;
    return decode(m_bytes);
}

bool TextFile::write(const QString& text, bool asUtf8, const std::function<bool()>& mayOverwrite)
{
    return write(StringLines(text), asUtf8, mayOverwrite);
}

bool TextFile::write(const TextLines& text, bool asUtf8, const std::function<bool()>& mayOverwrite)
{
    const Encoding encoding = asUtf8 ? Encoding::Utf8 : m_encoding;
    m_unstorable.reset();
    m_windows1252Needed = false;
    m_warning.clear();
    const std::optional<QByteArray> encoded = encode(text, encoding);
    if (!encoded)
        return false;
    const bool utf16 = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    // A UTF-16 file's lines are encoded as UTF-8, which holds every UTF-16
    // text as it is, and only the whole turned into UTF-16.
    QByteArray bytes = *encoded;
    if (utf16) {
        const QString whole = *fromUtf8(*encoded);
        const bool little = encoding == Encoding::Utf16Le;
        bytes = little ? utf16LeByteOrderMark : utf16BeByteOrderMark;
        bytes.reserve(2 * whole.size() + 2);
        for (const QChar c : whole) {
            const char16_t unit = c.unicode();
            const char low = char(unit & 0xFF);
            const char high = char(unit >> 8);
            bytes += little ? low : high;
            bytes += little ? high : low;
        }
    }
    if (mayOverwrite && changedOnDisk() && !mayOverwrite()) {
        m_errorString.clear();
        return false;
    }
    const std::optional<FileStamp> saved = saveFile(m_path, bytes, m_errorString, m_warning);
    if (!saved)
        return false;
    m_stamp = saved;
    m_bytes = bytes;
    m_utf16Lines = utf16 ? *encoded : QByteArray();
    m_stampHoldsBytes = true;
    m_holdsLastText = true;
    m_encoding =
        encoding == Encoding::Latin1 && m_windows1252Needed ? Encoding::Windows1252 : encoding;
    return true;
}

// Each line reads as UTF-8 where it is valid UTF-8, else byte by byte as
// Windows-1252. The file is UTF-8 if it starts with a byte order mark, holds
// a line of valid UTF-8 beyond ASCII or is all ASCII; else Windows-1252 if it
// holds a byte from 0x80 to 0x9F, else Latin-1.
QString TextFile::decode(const QByteArray& bytes)
{
    m_utf16Lines.clear();
    if (bytes.startsWith(utf16LeByteOrderMark) || bytes.startsWith(utf16BeByteOrderMark)) {
        const bool little = bytes.startsWith(utf16LeByteOrderMark);
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless |
                                 QStringDecoder::Flag::ConvertInitialBom);
        QString text = utf16.decode(QByteArrayView(bytes).sliced(2));
        // A broken UTF-16 file (an odd size, a surrogate alone) is read byte
        // by byte below; its NUL bytes make it read-only.
        if (!utf16.hasError() && bytes.size() % 2 == 0) {
            m_byteOrderMark = false;
            m_encoding = little ? Encoding::Utf16Le : Encoding::Utf16Be;
            m_utf16Lines = text.toUtf8();
            return shownText(std::move(text));
        }
    }
    m_byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
    const QByteArrayView content =
        QByteArrayView(bytes).sliced(m_byteOrderMark ? utf8ByteOrderMark.size() : 0);
    m_encoding = Encoding::Utf8;
    std::optional<QString> whole = fromUtf8(content);
    QString text;
    if (whole) {
        text = *std::move(whole);
    } else {
        bool utf8 = m_byteOrderMark;
        bool c1 = false;
        text.reserve(content.size());
        for (qsizetype start = 0; start < content.size();) {
            const qsizetype newline = content.indexOf('\n', start);
            const qsizetype end = newline < 0 ? content.size() : newline + 1;
            const QByteArrayView line = content.sliced(start, end - start);
            if (std::optional<QString> lineText = fromUtf8(line)) {
                utf8 = utf8 || std::any_of(line.begin(), line.end(),
                                           [](char byte) { return uchar(byte) >= 0x80; });
                text += *lineText;
            } else {
                c1 = c1 || std::any_of(line.begin(), line.end(), isC1);
                text += fromSingleByte(line);
            }
            start = end;
        }
        m_encoding = utf8 ? Encoding::Utf8 : c1 ? Encoding::Windows1252 : Encoding::Latin1;
    }
    return shownText(std::move(text));
}

// Each line, however it ends, is one line of the text. An edit could not keep
// a NUL, and the editor takes the other characters for line or frame breaks
// and would not give them back.
QString TextFile::shownText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    m_readOnly = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QChar::Null || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
               c == QChar(0xFDD0) || c == QChar(0xFDD1);
    });
    return text;
}

// The file's lines with their endings as bytes: after the UTF-8 byte order
// mark, or a UTF-16 file's lines in UTF-8.
QByteArrayView TextFile::lineBytes() const
{
    if (m_encoding == Encoding::Utf16Le || m_encoding == Encoding::Utf16Be)
        return m_utf16Lines;
    return QByteArrayView(m_bytes).sliced(m_byteOrderMark ? utf8ByteOrderMark.size() : 0);
}

// The lines the user left alone keep their bytes (see matchChangedLines());
// each line in between takes the ending of the line it replaced or, when
// lines were only added, of the line above them. The lines before the first
// change and after the last are found walking the old bytes and the new
// lines from either end, so that only the changed stretch is held in tables.
std::optional<QByteArray> TextFile::encode(const TextLines& text, Encoding encoding)
{
    const bool byteOrderMark = m_byteOrderMark && encoding == Encoding::Utf8;
    const QByteArrayView old = lineBytes();
    const qsizetype oldCount = lineCount(old);
    const qsizetype newCount = text.count();
    const auto newText = [&](qsizetype line) { return text.line(line); };

    // Lines known to be left alone are taken as they are; comparing goes on
    // from there.
    const bool hinted = m_holdsLastText;
    qsizetype head = hinted ? std::min({text.unchangedAtStart(), oldCount, newCount}) : 0;
    qsizetype headEnd = 0; // where the first old line after the head starts
    for (qsizetype line = 0; line < head; ++line)
        headEnd = nextLineStart(old, headEnd);
    while (head < oldCount && head < newCount &&
           lineText(lineAt(old, headEnd).content) == newText(head)) {
        headEnd = nextLineStart(old, headEnd);
        ++head;
    }
    qsizetype tail =
        hinted ? std::min({text.unchangedAtEnd(), oldCount - head, newCount - head}) : 0;
    qsizetype tailStart = old.size() + 1; // where the first old line of the tail starts
    for (qsizetype line = 0; line < tail; ++line)
        tailStart = previousLineStart(old, tailStart);
    while (tail < oldCount - head && tail < newCount - head) {
        const qsizetype start = previousLineStart(old, tailStart);
        if (lineText(lineAt(old, start).content) != newText(newCount - 1 - tail))
            break;
        tailStart = start;
        ++tail;
    }

    // The old lines between, and the last of the head (or the first line),
    // whose ending an added line may take.
    const qsizetype tableBegin = std::max<qsizetype>(head - 1, 0);
    const qsizetype tableEnd = std::max(oldCount - tail, tableBegin + 1);
    std::vector<Line> table;
    for (qsizetype line = tableBegin, start = head > 0 ? previousLineStart(old, headEnd) : 0;
         line < tableEnd; ++line, start = nextLineStart(old, start))
        table.push_back(lineAt(old, start));
    const auto oldLine = [&](qsizetype line) { return table[size_t(line - tableBegin)]; };
    std::vector<qsizetype> oldLineOf(size_t(newCount - tail - head), -1);
    matchChangedLines([&](qsizetype line) { return lineText(oldLine(line).content); }, newText,
                      head, oldCount - tail, head, newCount - tail, oldLineOf);
    const auto oldLineFor = [&](qsizetype line) {
        return line < head               ? line
               : line >= newCount - tail ? line - newCount + oldCount
                                         : oldLineOf[size_t(line - head)];
    };

    // What a line takes where the one it stands for had no ending: the first
    // line's ending.
    const QByteArrayView firstEnding = oldCount > 1 ? lineAt(old, 0).ending : QByteArrayView("\n");

    QByteArray bytes;
    bytes.reserve(m_bytes.size() + 16);
    if (byteOrderMark)
        bytes += utf8ByteOrderMark;
    // The old line last kept, the next one kept and the lines added since.
    qsizetype lastKept = -1;
    qsizetype nextKept = -1;
    qsizetype added = 0;
    // Where the old lines of the head and of the tail start, walked in order.
    qsizetype headStart = 0;
    qsizetype tailWalk = tailStart;
    for (qsizetype i = 0; i < newCount; ++i) {
        qsizetype kept = oldLineFor(i);
        Line keptLine;
        if (i < head) {
            keptLine = lineAt(old, headStart);
            headStart = nextLineStart(old, headStart);
        } else if (i >= newCount - tail) {
            keptLine = lineAt(old, tailWalk);
            tailWalk = nextLineStart(old, tailWalk);
        } else if (kept >= 0) {
            keptLine = oldLine(kept);
        }
        if (kept >= 0 && encoding == m_encoding) {
            bytes += keptLine.content;
        } else {
            const QString line = newText(i);
            if (encoding != Encoding::Latin1 && encoding != Encoding::Windows1252) {
                bytes += line.toUtf8();
            } else {
                for (qsizetype c = 0; c < line.size(); ++c) {
                    // A Latin-1 file holds no byte from 0x80 to 0x9F, so it reads
                    // the same as Windows-1252, which it becomes for such a
                    // character.
                    const int byte = singleByte(line[c].unicode(), true);
                    if (isC1(char(byte)))
                        m_windows1252Needed = true;
                    if (byte < 0) {
                        const bool pair = line[c].isHighSurrogate() && c + 1 < line.size() &&
                                          line[c + 1].isLowSurrogate();
                        const QString character = line.sliced(c, pair ? 2 : 1);
                        m_unstorable = Unstorable{character, character.toUcs4().value(0), i + 1};
                        m_errorString = QCoreApplication::translate(
                                            "TextFile", "The character \u201C%1\u201D on line %2 "
                                                        "cannot be stored in %3.")
                                            .arg(character)
                                            .arg(i + 1)
                                            .arg(encodingName());
                        return std::nullopt;
                    }
                    bytes += char(byte);
                }
            }
        }
        if (i == newCount - 1)
            break;
        QByteArrayView ending;
        if (kept >= 0) {
            lastKept = kept;
            added = 0;
            ending = keptLine.ending;
        } else {
            if (added++ == 0) {
                nextKept = oldCount;
                for (qsizetype later = i + 1; later < newCount; ++later) {
                    if (oldLineFor(later) >= 0) {
                        nextKept = oldLineFor(later);
                        break;
                    }
                }
            }
            const qsizetype replaced = nextKept - lastKept - 1;
            ending = oldLine(replaced > 0 ? lastKept + std::min(added, replaced)
                                          : std::max<qsizetype>(lastKept, 0))
                         .ending;
        }
        // The old last line had no ending; one that now goes on takes the usual one.
        bytes += ending.isEmpty() ? firstEnding : ending;
    }
    return bytes;
}

TextFile::LineEnd TextFile::firstLineEnd() const
{
    const QByteArrayView ending = lineAt(lineBytes(), 0).ending;
    return ending == "\r\n" ? LineEnd::CrLf : ending == "\r" ? LineEnd::Cr : LineEnd::Lf;
}

QString TextFile::encodingName() const
{
    switch (m_encoding) {
    case Encoding::Latin1:
        return QStringLiteral("Latin-1");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case Encoding::Utf16Le:
        return QStringLiteral("UTF-16 LE");
    case Encoding::Utf16Be:
        return QStringLiteral("UTF-16 BE");
    case Encoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}

void TextFile::fail(int error)
{
    m_errorString = qt_error_string(error);
}
