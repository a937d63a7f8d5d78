#include "CopyEditToClipboard.h"

#include <QLineEdit>

void CopyEditToClipboard(QLineEdit& edit)
{
    // Selecting leaves the cursor at the start, so the view does not scroll.
    edit.setSelection(edit.text().size(), -edit.text().size());
    edit.copy();
}
