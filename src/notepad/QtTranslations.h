#pragma once

class QLocale;
class QTranslator;

// Loads Qt's own texts (standard buttons, file dialogs) in the locale's
// language, from the folder Qt's translations are installed in. False when
// there are none for it; Qt then speaks English.
bool loadQtTranslations(QTranslator& translator, const QLocale& locale);
