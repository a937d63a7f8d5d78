#include "DocumentChanges.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

DocumentChanges::DocumentChanges(QTextDocument& document, QObject* parent)
    : QObject(parent), m_document(document)
{
    connect(&document, &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { touched(position, added); });
}

void DocumentChanges::matchFile(bool paragraphsAreLines)
{
    m_untouchedAtStart = paragraphsAreLines ? INT_MAX : 0;
    m_untouchedAtEnd = paragraphsAreLines ? INT_MAX : 0;
}

// Every paragraph from the one at position to the one at the end of what was
// added is touched; those before keep their number, those after their
// distance from the end.
void DocumentChanges::touched(int position, int added)
{
    const int lastCharacter = m_document.characterCount() - 1;
    const int first = m_document.findBlock(std::min(position, lastCharacter)).blockNumber();
    const int last = m_document.findBlock(std::min(position + added, lastCharacter)).blockNumber();
    m_untouchedAtStart = std::min(m_untouchedAtStart, std::max(first, 0));
    m_untouchedAtEnd = std::min(m_untouchedAtEnd, std::max(m_document.blockCount() - 1 - last, 0));
}
