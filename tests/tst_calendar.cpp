// The calendar arithmetic: pinned years, then every year of the range in both reckonings
// against Qt's own Julian and Gregorian calendars as an independent reference.
#include "calendar_year.h"

#include <QCalendar>
#include <QTest>

using namespace calendar;

namespace {

enum class Style { Gregorian, Julian };

TYear laidOut(std::int16_t y, Style style)
{
    TYear year {};
    if (style == Style::Julian)
        SetDaysCountYearOldStyle(year, y);
    else
        SetDaysCountYearNewStyle(year, y);
    return year;
}

QList<int> firstWeekDays(const TYear& year)
{
    QList<int> days;
    for (const TMonth& m : year.Months)
        days << m.FirstWeekDay;
    return days;
}

QList<int> lengths(const TYear& year)
{
    QList<int> days;
    for (const TMonth& m : year.Months)
        days << m.DaysCount;
    return days;
}

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    void setDaysCount_data();
    void setDaysCount();
    void firstOfJanuary_data();
    void firstOfJanuary();
    void numberEndsAstronomical_data();
    void numberEndsAstronomical();
    void spansEqualYearByYearSums();
    void everyYearMatchesQCalendar();
};

void TestCalendar::setDaysCount_data()
{
    QTest::addColumn<bool>("leap");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QList<int>>("firstWeekDays");
    QTest::addColumn<int>("yearLength");

    const QList<int> common { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    QList<int> leap = common;
    leap[1] = 29;
    QTest::newRow("common year from Monday (2001)")
        << false << 0 << common << QList<int> { 0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5 } << 365;
    QTest::newRow("leap year from Saturday (2000)")
        << true << 5 << leap << QList<int> { 5, 1, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4 } << 366;
    QTest::newRow("common year from Sunday wraps")
        << false << 6 << common << QList<int> { 6, 2, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4 } << 365;
}

void TestCalendar::setDaysCount()
{
    QFETCH(bool, leap);
    QFETCH(int, firstDay);
    QFETCH(QList<int>, lengths);
    QFETCH(QList<int>, firstWeekDays);
    QFETCH(int, yearLength);

    TYear year {};
    SetDaysCount(year, leap, static_cast<std::uint8_t>(firstDay));
    QCOMPARE(::lengths(year), lengths);
    QCOMPARE(::firstWeekDays(year), firstWeekDays);
    QCOMPARE(CurrentYearDaysCount(year), yearLength);
}

void TestCalendar::firstOfJanuary_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("gregorianDay");
    QTest::addColumn<int>("gregorianLength");
    QTest::addColumn<int>("julianDay");
    QTest::addColumn<int>("julianLength");

    enum { Mon, Tue, Wed, Thu, Fri, Sat, Sun };
    QTest::newRow("2001") << 2001 << int(Mon) << 365 << int(Sun) << 365;
    QTest::newRow("2000") << 2000 << int(Sat) << 366 << int(Fri) << 366;
    QTest::newRow("1900") << 1900 << int(Mon) << 365 << int(Sat) << 366;
    QTest::newRow("1582") << 1582 << int(Fri) << 365 << int(Mon) << 365;
    QTest::newRow("1, the positive anchor") << 1 << int(Mon) << 365 << int(Sat) << 365;
    QTest::newRow("-1, astronomical 0") << -1 << int(Sat) << 366 << int(Thu) << 366;
    QTest::newRow("-101, astronomical -100") << -101 << int(Mon) << 365 << int(Fri) << 366;
    QTest::newRow("-401, astronomical -400") << -401 << int(Sat) << 366 << int(Mon) << 366;
    QTest::newRow("-32768, the negative anchor") << -32768 << int(Sat) << 365 << int(Wed) << 365;
    QTest::newRow("32767, the last year") << 32767 << int(Sun) << 365 << int(Sat) << 365;
}

void TestCalendar::firstOfJanuary()
{
    QFETCH(int, year);
    QFETCH(int, gregorianDay);
    QFETCH(int, gregorianLength);
    QFETCH(int, julianDay);
    QFETCH(int, julianLength);

    const auto y = static_cast<std::int16_t>(year);
    const TYear gregorian = laidOut(y, Style::Gregorian);
    QCOMPARE(gregorian.Months[0].FirstWeekDay, gregorianDay);
    QCOMPARE(CurrentYearDaysCount(gregorian), gregorianLength);
    QCOMPARE(YearDaysCount(y), gregorianLength);

    const TYear julian = laidOut(y, Style::Julian);
    QCOMPARE(julian.Months[0].FirstWeekDay, julianDay);
    QCOMPARE(CurrentYearDaysCount(julian), julianLength);
    QCOMPARE(YearDaysCountOldStyle(y), julianLength);
}

void TestCalendar::numberEndsAstronomical_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("astronomical");
    QTest::newRow("2001") << 2001 << 2001;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("-1") << -1 << 0;
    QTest::newRow("-5") << -5 << -4;
    QTest::newRow("-32768") << -32768 << -32767;
}

void TestCalendar::numberEndsAstronomical()
{
    QFETCH(int, year);
    QFETCH(int, astronomical);
    const auto y = static_cast<std::int16_t>(year);
    QCOMPARE(laidOut(y, Style::Gregorian).Number, astronomical);
    QCOMPARE(laidOut(y, Style::Julian).Number, astronomical);
}

void TestCalendar::spansEqualYearByYearSums()
{
    // Every pair the layouts use: From = 1 with To = 1..32767, From = -32768 with
    // To = -32768..-1, each against a running year-by-year sum.
    struct Anchor
    {
        std::int16_t from;
        std::int16_t lastTo;
    };
    for (const Anchor anchor : { Anchor { 1, 32767 }, Anchor { -32768, -1 } }) {
        std::int32_t julian = 0;
        std::int32_t gregorian = 0;
        for (std::int32_t to = anchor.from; to <= anchor.lastTo; ++to) {
            const auto t = static_cast<std::int16_t>(to);
            if (BetweenYearsDaysCountOldStyle(anchor.from, t) != julian
                || BetweenYearsDaysCount(anchor.from, t) != gregorian) {
                QFAIL(qPrintable(QStringLiteral("span from %1 to %2: Julian %3 (sum %4), "
                                                "Gregorian %5 (sum %6)")
                                     .arg(anchor.from)
                                     .arg(to)
                                     .arg(BetweenYearsDaysCountOldStyle(anchor.from, t))
                                     .arg(julian)
                                     .arg(BetweenYearsDaysCount(anchor.from, t))
                                     .arg(gregorian)));
            }
            julian += YearDaysCountOldStyle(t);
            gregorian += YearDaysCount(t);
        }
    }
    // The longest span of all, from -32768 to -2 in the Julian reckoning.
    QCOMPARE(BetweenYearsDaysCountOldStyle(-32768, -1), 11968146);
}

void TestCalendar::everyYearMatchesQCalendar()
{
    struct Reckoning
    {
        Style style;
        QCalendar reference;
    };
    const Reckoning reckonings[] = {
        { Style::Gregorian, QCalendar(QCalendar::System::Gregorian) },
        { Style::Julian, QCalendar(QCalendar::System::Julian) },
    };
    for (const Reckoning& r : reckonings) {
        // QCalendar numbers years as we do: no year 0, -1 is the year before 1.
        int previousNextFirstDay = -1;
        for (int y = -32768; y <= 32767; ++y) {
            if (y == 0)
                continue;
            const TYear year = laidOut(static_cast<std::int16_t>(y), r.style);
            for (int m = 0; m < 12; ++m) {
                const QDate first = r.reference.dateFromParts(y, m + 1, 1);
                const int weekDay = r.reference.dayOfWeek(first) - 1;
                const int length = r.reference.daysInMonth(m + 1, y);
                if (year.Months[m].FirstWeekDay != weekDay || year.Months[m].DaysCount != length) {
                    QFAIL(qPrintable(QStringLiteral("%1 year %2 month %3: weekday %4 length %5, "
                                                    "reference weekday %6 length %7")
                                         .arg(r.style == Style::Julian ? u"Julian" : u"Gregorian")
                                         .arg(y)
                                         .arg(m + 1)
                                         .arg(year.Months[m].FirstWeekDay)
                                         .arg(year.Months[m].DaysCount)
                                         .arg(weekDay)
                                         .arg(length)));
                }
            }
            // Each year starts where the previous one ended, across the missing year 0 too.
            if (previousNextFirstDay >= 0)
                QCOMPARE(year.Months[0].FirstWeekDay, previousNextFirstDay);
            previousNextFirstDay = (year.Months[0].FirstWeekDay + CurrentYearDaysCount(year)) % 7;
        }
    }
}

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
