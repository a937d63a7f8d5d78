/*
 * Looks up two translation catalogues for one locale, stopping at the first that fails.
 */
#include "Translations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadTranslations(QTranslator& notepad, QTranslator& qt, const QLocale& locale,
                      const QString& folder)
{
    // If only Qt's load fails, notepad stays loaded though the result is false.
    return notepad.load(locale, QStringLiteral("notepad"), QStringLiteral("_"), folder) &&
           qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
