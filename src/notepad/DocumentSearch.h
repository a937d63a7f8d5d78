#pragma once

#include <QTextCursor>

class QString;
class QTextDocument;

// Search and replace within a line: what is looked for holds no line end.

// The first occurrence of what at or after position from, or with backward the
// last one ending at or before it; past the document's end (start) the search
// goes on from its start (end). A null cursor when there is none.
QTextCursor findInDocument(const QTextDocument& document, const QString& what, int from,
                           Qt::CaseSensitivity caseSensitivity, bool backward);

// Replaces every occurrence, each line rewritten once and every other line left
// alone, as one step for undo. Returns the number of occurrences replaced.
qsizetype replaceAllInDocument(QTextDocument& document, const QString& what, const QString& with,
                               Qt::CaseSensitivity caseSensitivity);
