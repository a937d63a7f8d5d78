#pragma once

#include <QObject>
#include <climits>

class QTextDocument;

// Which paragraphs of the editor's document an edit may have touched since it
// last read as its file, paragraph for line: a save need not read the
// paragraphs before the first touched one and after the last, since they
// still hold the file's lines.
class DocumentChanges : public QObject {
    Q_OBJECT

public:
    explicit DocumentChanges(QTextDocument& document, QObject* parent = nullptr);

    // The document now reads as its file, paragraph for line, if it does;
    // else every paragraph counts as touched until the next time it does.
    void matchFile(bool paragraphsAreLines);

    // How many paragraphs at the start, and at the end, no edit has touched.
    int untouchedAtStart() const { return m_untouchedAtStart; }
    int untouchedAtEnd() const { return m_untouchedAtEnd; }

private:
    void touched(int position, int added);

    QTextDocument& m_document;
    int m_untouchedAtStart = 0;
    int m_untouchedAtEnd = 0;
};
