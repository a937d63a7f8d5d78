#pragma once

#include "platform/system/Clock.h"
#include "platform/system/Text.h"

#include <QLocale>

namespace platform {

// The regional settings the program's texts follow: the short date format, the
// long time format (hours, minutes, seconds, no time zone) and the decimal
// separator. Taken from the system locale unless a test pins another one, and
// always shown in Latin-1: the locale's digits as 0 to 9, a date or time
// format that still needs other characters replaced by the C locale's, a
// decimal separator outside Latin-1 by ".".
class Regional {
public:
    explicit Regional(const QLocale& locale);

    static const Regional& Current();
    static void SetLocale(const QLocale& locale);

    char DecimalSeparator() const { return decimalSeparator_; }
    Text DateText(DateTime value) const;
    Text TimeText(DateTime value) const;

private:
    QLocale dateLocale_;
    QString shortDateFormat_;
    QLocale timeLocale_;
    QString longTimeFormat_;
    char decimalSeparator_;
};

} // namespace platform
