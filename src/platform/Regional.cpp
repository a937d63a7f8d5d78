/*
 * Turns dates, times and the decimal separator into the form of one locale. The constructor works
 * the formats out once, and DateText and TimeText only apply them. One shared instance serves all
 * callers: Current makes it from the system locale on first use, and SetLocale puts a new one in
 * its place, so a reference from Current holds only until the next SetLocale.
 */
#include "Regional.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <memory>

namespace platform {
namespace {

std::unique_ptr<Regional>& CurrentRegional()
{
    static std::unique_ptr<Regional> current;
    return current;
}

// The long time format of most locales ends in a time zone ("t"), and some
// lack seconds; the clock line wants hours, minutes and seconds only.
QString LongTimeWithoutZone(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Takes the blanks and brackets round the zone along with it: "HH:mm:ss (t)" becomes
    // "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?t+\\)?")));
    format = format.trimmed();
    // "HH:mm" becomes "HH:mm:ss".
    if (!format.contains(QLatin1Char('s')))
        format.replace(QRegularExpression(QStringLiteral("(m+)")), QStringLiteral("\\1:ss"));
    return format;
}

char SingleByteSeparator(const QLocale& locale)
{
    const Text separator = FromQString(locale.decimalPoint());
    // An empty or longer separator does not fit in one char and gives way to a point.
    return separator.size() == 1 ? separator[0] : '.';
}

} // namespace

Regional::Regional(const QLocale& locale)
    : locale_(locale), shortDateFormat_(locale.dateFormat(QLocale::ShortFormat)),
      longTimeFormat_(LongTimeWithoutZone(locale)), decimalSeparator_(SingleByteSeparator(locale))
{
}

const Regional& Regional::Current()
{
    auto& current = CurrentRegional();
    if (!current)
        current = std::make_unique<Regional>(QLocale::system());
    return *current;
}

void Regional::SetLocale(const QLocale& locale)
{
    CurrentRegional() = std::make_unique<Regional>(locale);
}

Text Regional::DateText(DateTime value) const
{
    return FromQString(locale_.toString(DatePart(value), shortDateFormat_));
}

Text Regional::TimeText(DateTime value) const
{
    return FromQString(locale_.toString(TimePart(value), longTimeFormat_));
}

} // namespace platform
