#pragma once

class QLocale;
class QString;
class QTranslator;

// Loads Notepad's own texts in the locale's language from the folder given
// (translations/ beside Notepad) and Qt's (standard buttons, file dialogs)
// from where Qt's translations are installed. True when there are both: only
// then are they to be installed, so that where either is missing Notepad
// speaks English throughout rather than two languages at once.
bool loadTranslations(QTranslator& notepad, QTranslator& qt, const QLocale& locale,
                      const QString& folder);
