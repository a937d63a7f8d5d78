#pragma once

#include <QString>
#include <optional>
#include <utility>

// A plain-text file as the editor sees it: where it lives and how its bytes map
// to text, so that saving writes the text back in the file's own encoding and
// line ends.
class TextFile {
public:
    // A document not yet on disk; it is created at path when first written. An
    // empty path means the document is untitled.
    explicit TextFile(QString path = {});

    const QString& path() const { return m_path; }
    void setPath(QString path) { m_path = std::move(path); }
    QString fileName() const;

    // The whole file as text with '\n' line ends, or nothing if it cannot be
    // read (errorString() says why).
    std::optional<QString> read();

    // Replaces the file atomically, so a failed write leaves the old contents
    // in place. False on failure (errorString() says why).
    bool write(const QString& text);

    const QString& errorString() const { return m_errorString; }

private:
    enum class Encoding { Utf8, Latin1 };
    enum class LineEnd { Lf, CrLf };

    QString decode(const QByteArray& bytes);
    QByteArray encode(const QString& text, Encoding encoding) const;

    QString m_path;
    Encoding m_encoding = Encoding::Utf8;
    LineEnd m_lineEnd = LineEnd::Lf;
    bool m_byteOrderMark = false;
    QString m_errorString;
};
