#pragma once

#include "SaveFile.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The text a file is written from, a line at a time and without line ends,
// so that no copy of the whole text is needed. Lines are mostly asked for in
// order, forwards or backwards.
class TextLines {
public:
    virtual ~TextLines() = default;
    virtual qsizetype count() const = 0;
    virtual QString line(qsizetype index) const = 0;
    // How many lines at the start, and at the end, are known to read as the
    // file's did when it was last read or written here (see
    // TextFile::holdsLastText()), so that they need not be compared.
    virtual qsizetype unchangedAtStart() const { return 0; }
    virtual qsizetype unchangedAtEnd() const { return 0; }
};

// A plain-text file as the editor sees it: where it lives and the bytes it held
// when last read or written, so that a save changes only the lines the user
// changed and keeps every other byte, each line's own ending included.
class TextFile {
public:
    // Measured, the editor keeps about 110 bytes for every line (440 once the
    // window's width changes), 3 to 5 for every byte of the file and 45 for every
    // character of a line it shows, on top of about 40 MB of its own. These
    // limits keep a file's memory under ten times its size plus 100 MB.
    static constexpr qint64 maximumSize = 50 * 1024 * 1024;
    static constexpr qint64 maximumLineLength = 1024 * 1024;
    static constexpr qint64 linesInAnySize = 100'000;
    static constexpr qint64 bytesPerMoreLine = 80;
    static constexpr qint64 maximumLinesFor(qint64 size)
    {
        return linesInAnySize + size / bytesPerMoreLine;
    }

    // A document not yet on disk; it is created at path when first written. An
    // empty path means the document is untitled. A path is the file system's
    // own bytes, whatever their encoding; only its shown forms are text.
    explicit TextFile(QByteArray path = {});

    const QByteArray& path() const { return m_path; }
    // A save to the new path replaces whatever file is there now.
    void setPath(QByteArray path);
    // The path and the file's name as shown, bytes that are not UTF-8 shown
    // as replacement characters.
    QString displayPath() const;
    QString fileName() const;

    // True when the file at path is not the one last read or written here:
    // another program has rewritten, replaced or made it since.
    bool changedOnDisk() const;

    // The whole file as text with '\n' line ends (a file's line ends CR LF, LF
    // or a carriage return alone), or nothing if it cannot or
    // should not be read (errorString() says why). Only an ordinary file within
    // the limits is read, and nothing here waits on a pipe or a device.
    std::optional<QString> read();

    // True when the bytes kept here are those of the text last read() or
    // written, line for line; not for a document that was never read.
    bool holdsLastText() const { return m_holdsLastText; }

    // True when the file holds bytes an edit could not keep, such as NUL.
    bool isReadOnly() const { return m_readOnly; }

    // Saves the text as the whole file with saveFile(): a symbolic link stays
    // and the file it names is written, its permissions and owner kept. On
    // failure the old file stays as it was and errorString() says why. Lines the
    // user changed are written in the file's encoding, all lines in UTF-8 if
    // asUtf8; a character the encoding cannot hold writes nothing (see
    // unstorable()). A file another program has changed (changedOnDisk()),
    // looked at once the text is encoded and just before the write, is
    // written only if mayOverwrite says so; if not, nothing is written and
    // errorString() is empty.
    bool write(const TextLines& text, bool asUtf8 = false,
               const std::function<bool()>& mayOverwrite = {});
    // The same with the whole text at hand, lines ended by '\n'.
    bool write(const QString& text, bool asUtf8 = false,
               const std::function<bool()>& mayOverwrite = {});

    const QString& errorString() const { return m_errorString; }
    // After a write that succeeded, what the user should still know of it, or
    // nothing.
    const QString& warning() const { return m_warning; }

    // A character the last write could not store in the file's encoding.
    struct Unstorable {
        QString character;
        char32_t codePoint;
        qsizetype line; // counted from 1
    };
    const std::optional<Unstorable>& unstorable() const { return m_unstorable; }
    QString encodingName() const;

    // How the file's first line ends, which a line added after a last line
    // without an ending takes: LF for a new document or a file of one line.
    enum class LineEnd { Lf, CrLf, Cr };
    LineEnd firstLineEnd() const;

private:
    enum class Encoding { Utf8, Latin1, Windows1252, Utf16Le, Utf16Be };

    QString decode(const QByteArray& bytes);
    QString shownText(QString text);
    QByteArrayView lineBytes() const;
    std::optional<QByteArray> encode(const TextLines& text, Encoding encoding);
    void fail(int error);

    QByteArray m_path;
    // The file as last read or written here; nothing when no file was there.
    std::optional<FileStamp> m_stamp;
    QByteArray m_bytes;
    // A UTF-16 file's text in UTF-8, its line ends as they are, so that its
    // lines are compared and kept as those of any other file.
    QByteArray m_utf16Lines;
    // True when m_bytes are what the file held at m_stamp; a path set anew
    // names a file whose bytes were never read here.
    bool m_stampHoldsBytes = false;
    bool m_holdsLastText = false;
    Encoding m_encoding = Encoding::Utf8;
    bool m_byteOrderMark = false;
    // The last encoding of a Latin-1 file wrote a character only Windows-1252
    // holds.
    bool m_windows1252Needed = false;
    bool m_readOnly = false;
    QString m_errorString;
    QString m_warning;
    std::optional<Unstorable> m_unstorable;
};
