/*
 * Searches and replaces in a document one block at a time, so the whole text is never copied and a
 * match cannot span two blocks. Searching only returns a selection for the caller to apply;
 * replacing edits the document itself.
 */
#include "DocumentSearch.h"

#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace {

QTextCursor selection(const QTextDocument& document, int start, qsizetype length)
{
    // QTextCursor takes a non-const document, but here the cursor only selects.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(start);
    cursor.setPosition(start + int(length), QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

QTextCursor findInDocument(const QTextDocument& document, const QString& what, int from,
                           Qt::CaseSensitivity caseSensitivity, bool backward)
{
    if (what.isEmpty())
        return {};
    QTextBlock block = document.findBlock(from);
    // From here on offset counts within the block: where a forward match may start, or where a
    // backward match must end.
    int offset = from - block.position();
    // The block searched first is searched once more, whole, at the end.
    for (int visited = 0; visited <= document.blockCount(); ++visited) {
        const QString text = block.text();
        if (!backward) {
            const qsizetype at = text.indexOf(what, offset, caseSensitivity);
            if (at >= 0)
                return selection(document, block.position() + int(at), what.size());
            block = block.next().isValid() ? block.next() : document.firstBlock();
            offset = 0;
        } else {
            // Negative, lastIndexOf would count from the end of the text.
            const qsizetype last = std::min<qsizetype>(offset, text.size()) - what.size();
            const qsizetype at = last < 0 ? -1 : text.lastIndexOf(what, last, caseSensitivity);
            if (at >= 0)
                return selection(document, block.position() + int(at), what.size());
            block = block.previous().isValid() ? block.previous() : document.lastBlock();
            // This length includes the block's separator, one more than the text; the minimum
            // above cuts it back.
            offset = block.length();
        }
    }
    return {};
}

qsizetype replaceAllInDocument(QTextDocument& document, const QString& what, const QString& with,
                               Qt::CaseSensitivity caseSensitivity)
{
    if (what.isEmpty())
        return 0;
    qsizetype replaced = 0;
    QTextCursor editing(&document);
    editing.beginEditBlock();
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        qsizetype at = text.indexOf(what, 0, caseSensitivity);
        if (at < 0)
            continue;
        QString line;
        qsizetype copied = 0;
        // Matches do not overlap, and the search runs on the old text, not on what was put in:
        // replacing "aa" in "aaa" with "b" gives "ba".
        for (; at >= 0; at = text.indexOf(what, copied, caseSensitivity)) {
            line += QStringView(text).sliced(copied, at - copied);
            line += with;
            copied = at + what.size();
            ++replaced;
        }
        line += QStringView(text).sliced(copied);
        editing.setPosition(block.position());
        // Leaves out the separator, which would otherwise be replaced too and join this line to
        // the next.
        editing.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        editing.insertText(line);
    }
    editing.endEditBlock();
    return replaced;
}
