/*
 * Gives a save the document's lines by index, in one of two ways chosen once in the constructor.
 * Usually a line is a paragraph, fetched from the document on demand; if a touched paragraph holds
 * a line separator, lines are views into one copy of the text. The document must not be edited
 * while this object is in use, since counts and cached positions are not refreshed.
 */
#include "DocumentLines.h"

#include "DocumentChanges.h"

#include <QTextDocument>
#include <algorithm>

// The end count is limited to what the start leaves, so no paragraph is counted twice: with 10
// paragraphs and both counts at INT_MAX, start is 10 and end 0.
DocumentLines::DocumentLines(const QTextDocument& document, const DocumentChanges& changes)
    : m_document(document),
      m_untouchedAtStart(std::min(changes.untouchedAtStart(), document.blockCount())),
      m_untouchedAtEnd(
          std::min(changes.untouchedAtEnd(), document.blockCount() - int(m_untouchedAtStart)))
{
    for (QTextBlock block = document.findBlockByNumber(int(m_untouchedAtStart));
         block.isValid() && block.blockNumber() < document.blockCount() - m_untouchedAtEnd;
         block = block.next()) {
        if (block.text().contains(QChar::LineSeparator)) {
            m_split = true;
            break;
        }
    }
    if (!m_split)
        return;
    // Line numbers no longer match paragraph numbers, so no line may be reported as unchanged.
    m_untouchedAtStart = 0;
    m_untouchedAtEnd = 0;
    m_text = document.toRawText();
    for (qsizetype start = 0, i = 0;; ++i) {
        if (i == m_text.size() || m_text[i] == QChar::ParagraphSeparator ||
            m_text[i] == QChar::LineSeparator) {
            // The views point into m_text, which must not change after this.
            m_splitLines.push_back(QStringView(m_text).sliced(start, i - start));
            if (i == m_text.size())
                break;
            start = i + 1;
        }
    }
}

qsizetype DocumentLines::count() const
{
    return m_split ? qsizetype(m_splitLines.size()) : m_document.blockCount();
}

QString DocumentLines::line(qsizetype index) const
{
    if (m_split)
        return m_splitLines[size_t(index)].toString();
    if (m_block.isValid() && index == m_blockNumber + 1)
        m_block = m_block.next();
    else if (m_block.isValid() && index == m_blockNumber - 1)
        m_block = m_block.previous();
    else if (!m_block.isValid() || index != m_blockNumber)
        m_block = m_document.findBlockByNumber(int(index));
    m_blockNumber = index;
    return m_block.text();
}
