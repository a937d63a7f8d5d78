#include "Regional.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <memory>

namespace platform {
namespace {

std::unique_ptr<Regional>& CurrentRegional()
{
    static std::unique_ptr<Regional> current;
    return current;
}

// The long time format of most locales ends in a time zone ("t", some in
// brackets or after a comma), and some lack seconds; the clock line wants
// hours, minutes and seconds only.
QString LongTimeWithoutZone(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("[\\s,]*[(\\[]?t+[)\\]]?")));
    format = format.trimmed();
    if (!format.contains(QLatin1Char('s')))
        format.replace(QRegularExpression(QStringLiteral("(m+)")), QStringLiteral("\\1:ss"));
    return format;
}

// The letters outside quotes are a format's fields; Qt writes a field it does
// not know (the day period "B" of zh_TW) as the bare letter.
bool QtKnowsEveryField(const QString& format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c.isLetter() && c.unicode() < 0x80 &&
                 !QStringLiteral("dMyhHmsaApPt").contains(c))
            return false;
    }
    return true;
}

// A locale's own digits as 0 to 9, blanks of other widths as plain blanks,
// and without the invisible marks that only steer right-to-left layout.
// Anything else outside Latin-1 (a word, a letter) is left for the caller to
// find.
QString WithWesternDigits(const QString& text)
{
    QString result;
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF)
            result.append(QChar(c));
        else if (QChar::category(c) == QChar::Number_DecimalDigit)
            result.append(QChar(u'0' + QChar::digitValue(c)));
        else if (QChar::category(c) == QChar::Separator_Space)
            result.append(u' ');
        else if (QChar::category(c) != QChar::Other_Format)
            result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

bool IsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// Every day of a year holds every month and day name a date format can show.
bool ShowsEveryDate(const QLocale& locale, const QString& format)
{
    if (!QtKnowsEveryField(format))
        return false;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1)) {
        if (!IsLatin1(WithWesternDigits(locale.toString(day, format))))
            return false;
    }
    return true;
}

// Every hour holds both the morning and the afternoon text.
bool ShowsEveryTime(const QLocale& locale, const QString& format)
{
    if (!QtKnowsEveryField(format))
        return false;
    for (int hour = 0; hour < 24; ++hour) {
        if (!IsLatin1(WithWesternDigits(locale.toString(QTime(hour, 0), format))))
            return false;
    }
    return true;
}

// The Arabic separator of ar_EG or fa_IR is no Latin-1 character; those
// languages write "." with Western digits, and so do their C library locales.
char SingleByteSeparator(const QLocale& locale)
{
    const QString separator = locale.decimalPoint();
    return separator.size() == 1 && separator[0].unicode() <= 0xFF ? char(separator[0].unicode())
                                                                   : '.';
}

} // namespace

Regional::Regional(const QLocale& locale)
    : dateLocale_(locale), shortDateFormat_(locale.dateFormat(QLocale::ShortFormat)),
      timeLocale_(locale), longTimeFormat_(LongTimeWithoutZone(locale)),
      decimalSeparator_(SingleByteSeparator(locale))
{
    // Decided once for all dates and times, so that the line keeps one form;
    // a format Latin-1 cannot show even with Western digits gives way to the
    // C locale's.
    if (!ShowsEveryDate(dateLocale_, shortDateFormat_)) {
        dateLocale_ = QLocale::c();
        shortDateFormat_ = dateLocale_.dateFormat(QLocale::ShortFormat);
    }
    if (!ShowsEveryTime(timeLocale_, longTimeFormat_)) {
        timeLocale_ = QLocale::c();
        longTimeFormat_ = LongTimeWithoutZone(timeLocale_);
    }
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
    return FromQString(WithWesternDigits(dateLocale_.toString(DatePart(value), shortDateFormat_)));
}

Text Regional::TimeText(DateTime value) const
{
    return FromQString(WithWesternDigits(timeLocale_.toString(TimePart(value), longTimeFormat_)));
}

} // namespace platform
