#pragma once

class QLineEdit;

// Selects the edit's whole text and copies it to the clipboard as plain text.
void CopyEditToClipboard(QLineEdit& edit);
