#pragma once

#include "TextFile.h"

#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <vector>

class DocumentChanges;
class QTextDocument;

// The lines of the editor's document as a save reads them, a paragraph at a
// time, so that no copy of the whole text is made; the paragraphs no edit has
// touched since the document last read as its file are not read at all.
// Where a touched paragraph holds the editor's line separator (Shift+Enter),
// which ends a line in the file, the text is split once instead.
class DocumentLines : public TextLines {
public:
    DocumentLines(const QTextDocument& document, const DocumentChanges& changes);

    qsizetype count() const override;
    QString line(qsizetype index) const override;
    qsizetype unchangedAtStart() const override { return m_untouchedAtStart; }
    qsizetype unchangedAtEnd() const override { return m_untouchedAtEnd; }
    // Whether lines are paragraphs, so that the saved file reads as the
    // document paragraph for line.
    bool paragraphsAreLines() const { return !m_split; }

private:
    const QTextDocument& m_document;
    qsizetype m_untouchedAtStart;
    qsizetype m_untouchedAtEnd;
    bool m_split = false;
    QString m_text;
    std::vector<QStringView> m_splitLines;
    // The paragraph last handed out, so that the next one or the one before
    // is found without a search.
    mutable QTextBlock m_block;
    mutable qsizetype m_blockNumber = -1;
};
