/*
 * Fills the caller's translator but leaves installing it to the caller.
 */
#include "QtTranslations.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool loadQtTranslations(QTranslator& translator, const QLocale& locale)
{
    // For de_AT this tries qtbase_de_AT before falling back to qtbase_de.
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
