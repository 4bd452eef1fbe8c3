// The calendar arithmetic: pinned years and days, then every year and every day of the range in
// both reckonings against Qt's own Julian and Gregorian calendars as an independent reference.
#include "calendar_convert.h"
#include "calendar_year.h"

#include <QCalendar>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace calendar;

namespace calendar {

// The braced int casts turn the byte-sized month and day into numbers, so arg prints digits and
// not characters.
QString text(const TDate& date)
{
    return QStringLiteral("%1-%2-%3").arg(date.Year).arg(int { date.Month }).arg(int { date.Day });
}

QString text(const std::optional<TDate>& date)
{
    // An empty optional, such as a date that cannot be converted, reads as "nothing".
    return date ? text(*date) : QStringLiteral("nothing");
}

// What QCOMPARE shows of a date: found by argument-dependent lookup, hence in this namespace.
char* toString(const TDate& date)
{
    return QTest::toString(text(date));
}

char* toString(const std::optional<TDate>& date)
{
    return QTest::toString(text(date));
}

} // namespace calendar

namespace {

// Chooses which layout function laidOut calls; it is kept apart from TReckoning, which the
// conversion functions take.
enum class Style { Gregorian, Julian };

// A value-initialised year, filled by the old-style layout for Julian and by the new-style layout
// otherwise.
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
    // Month by month from January; weekdays run from 0 for Monday to 6 for Sunday, as the data
    // rows below count them.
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

TReckoning otherOf(TReckoning reckoning)
{
    // Any reckoning other than Julian counts as Gregorian here and in systemOf.
    return reckoning == TReckoning::Julian ? TReckoning::Gregorian : TReckoning::Julian;
}

QCalendar::System systemOf(TReckoning reckoning)
{
    return reckoning == TReckoning::Julian ? QCalendar::System::Julian
                                           : QCalendar::System::Gregorian;
}

bool shown(const TDate& date)
{
    // Inclusive at both ends: this is the range where conversions are expected to give a date.
    return date.Year >= MinYear && date.Year <= MaxYear;
}

// Whether InOtherReckoning gave Date, or nothing where Date lies outside the range. Spelled
// out rather than by comparing with another optional: the sweep below does this tens of
// millions of times, in debug and sanitizer builds too.
bool gives(const std::optional<TDate>& converted, const TDate& date)
{
    // A converted date must equal Date; getting no date is right only when Date lies outside the
    // range.
    return converted ? *converted == date : !shown(date);
}

// What the conversions make of day Number and its date in Reckoning, for a failure message.
QString found(TReckoning reckoning, qint64 number, const TDate& date)
{
    QString result
        = QStringLiteral("of the day number: %1").arg(text(DateOfDayNumber(reckoning, number)));
    // DayNumber and InOtherReckoning are asked only about dates in the range, where they are
    // expected to answer.
    if (shown(date)) {
        result += QStringLiteral("; its day number %1, in the other reckoning %2")
                      .arg(DayNumber(reckoning, date))
                      .arg(text(InOtherReckoning(reckoning, date)));
    }
    return result;
}

// One reckoning's days in a row as QCalendar has them: QCalendar gives each month's length and
// the day number of its first day, only the days within a month are counted here.
class ReferenceDays
{
public:
    // QCalendar is asked once for the starting date and the length of its month; from then on the
    // walk counts the days itself and checks with QCalendar only at each month's start.
    ReferenceDays(TReckoning reckoning, qint64 number)
        : m_calendar(systemOf(reckoning))
    {
        const QCalendar::YearMonthDay parts
            = m_calendar.partsFromDate(QDate::fromJulianDay(number));
        m_date = { parts.year, static_cast<std::uint8_t>(parts.month),
            static_cast<std::uint8_t>(parts.day) };
        m_monthLength = m_calendar.daysInMonth(parts.month, parts.year);
    }

    const TDate& date() const { return m_date; }

    // Moves on to the next day, whose day number is Number; false when QCalendar gives a new
    // month's first day another number, i.e. when the walk and the reference part ways.
    bool next(qint64 number)
    {
        // Within a month only the day moves: with a length of 29, day 28 becomes 29 and returns
        // true, while day 29 moves on to the next month.
        if (++m_date.Day <= m_monthLength)
            return true;
        m_date.Day = 1;
        if (++m_date.Month > 12) {
            m_date.Month = 1;
            // Year -1 is followed by year 1, since neither QCalendar system has a year 0.
            if (++m_date.Year == 0)
                m_date.Year = 1;
        }
        m_monthLength = m_calendar.daysInMonth(m_date.Month, m_date.Year);
        // A new month's first day is the one point where QCalendar's own day number is compared
        // with the number the walk has reached.
        return m_calendar.dateFromParts(m_date.Year, m_date.Month, 1).toJulianDay() == number;
    }

private:
    QCalendar m_calendar;
    TDate m_date {};
    // The length of m_date's month, refreshed whenever the month changes.
    int m_monthLength = 0;
};

} // namespace

// The tests go from pinned single years through spans and every month of every year, then pinned
// day numbers and range ends, to every single day.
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
    void sameDay_data();
    void sameDay();
    void rangeEnds_data();
    void rangeEnds();
    void everyDayMatchesQCalendar();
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
    // Worked: January from Monday (0) has 31 days, and (0 + 31) % 7 = 3, so February starts on
    // Thursday; its 28 days keep March on 3 as well.
    QTest::newRow("common year from Monday (2001)")
        << false << 0 << common << QList<int> { 0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5 } << 365;
    QTest::newRow("leap year from Saturday (2000)")
        << true << 5 << leap << QList<int> { 5, 1, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4 } << 366;
    // (6 + 31) % 7 = 2: in a year that starts on Sunday, February starts on Wednesday.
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
    // The qualified names reach the helper functions, which are hidden by the QFETCH variables of
    // the same names.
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
    // 1900 is a century not divisible by 400, so it is common in the Gregorian reckoning, but it
    // is leap in the Julian, where every fourth year is.
    QTest::newRow("1900") << 1900 << int(Mon) << 365 << int(Sat) << 366;
    QTest::newRow("1582") << 1582 << int(Fri) << 365 << int(Mon) << 365;
    QTest::newRow("1, the positive anchor") << 1 << int(Mon) << 365 << int(Sat) << 365;
    QTest::newRow("-1, astronomical 0") << -1 << int(Sat) << 366 << int(Thu) << 366;
    // Astronomical -100 is common in the Gregorian reckoning and leap in the Julian; astronomical
    // -400 in the next row is leap in both.
    QTest::newRow("-101, astronomical -100") << -101 << int(Mon) << 365 << int(Fri) << 366;
    QTest::newRow("-401, astronomical -400") << -401 << int(Sat) << 366 << int(Mon) << 366;
    // Astronomical -32767 is not divisible by 4, so it is common in both reckonings.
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
    // The length of a year on its own must agree with the sum of its laid-out months.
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

// Number holds the astronomical year: years before 1 move up by one, -1 to 0 and -5 to -4, because
// there is no year 0.
void TestCalendar::numberEndsAstronomical()
{
    QFETCH(int, year);
    QFETCH(int, astronomical);
    const auto y = static_cast<std::int16_t>(year);
    QCOMPARE(laidOut(y, Style::Gregorian).Number, astronomical);
    QCOMPARE(laidOut(y, Style::Julian).Number, astronomical);
}

// A span covers the years from From up to To, excluding To itself, so From = To gives 0 and From =
// 1, To = 2 gives 365. This is why each year is added only after its comparison. The sums are
// 32-bit because they outgrow 16 bits.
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
                // QCalendar counts Monday as 1 and Sunday as 7; subtracting one gives the layout's
                // 0 to 6.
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
            // Worked: a 365-day year that starts on Monday gives (0 + 365) % 7 = 1, so the next
            // year must start on Tuesday. The starting value of -1 means the first year has no
            // year before it.
            previousNextFirstDay = (year.Months[0].FirstWeekDay + CurrentYearDaysCount(year)) % 7;
        }
    }
}

void TestCalendar::sameDay_data()
{
    // The numbers are the Julian day numbers that QDate uses, so day 0 falls in the Julian
    // astronomical year -4712.
    QTest::addColumn<TDate>("gregorian");
    QTest::addColumn<TDate>("julian");
    QTest::addColumn<qint64>("number");

    QTest::newRow("Gregorian 14 March 1900, after the Julian 29 February")
        << TDate { 1900, 3, 14 } << TDate { 1900, 3, 1 } << qint64 { 2415093 };
    QTest::newRow("Gregorian 7 January 2001, Julian Christmas 2000")
        << TDate { 2001, 1, 7 } << TDate { 2000, 12, 25 } << qint64 { 2451917 };
    QTest::newRow("the reform: Gregorian 15 October 1582, Julian 5 October")
        << TDate { 1582, 10, 15 } << TDate { 1582, 10, 5 } << qint64 { 2299161 };
    QTest::newRow("Gregorian 1 January 1, Julian 3 January 1")
        << TDate { 1, 1, 1 } << TDate { 1, 1, 3 } << qint64 { 1721426 };
    QTest::newRow("a day earlier the Gregorian year is -1, the Julian still 1")
        << TDate { -1, 12, 31 } << TDate { 1, 1, 2 } << qint64 { 1721425 };
    QTest::newRow("Gregorian 1 January 2000, day 2451545")
        << TDate { 2000, 1, 1 } << TDate { 1999, 12, 19 } << qint64 { 2451545 };
    QTest::newRow("Julian 1 January -4713 (astronomical -4712), day 0")
        << TDate { -4714, 11, 24 } << TDate { -4713, 1, 1 } << qint64 { 0 };
}

// One day seen three ways: both dates give the number, the number gives both dates, and each date
// converts to the other.
void TestCalendar::sameDay()
{
    QFETCH(TDate, gregorian);
    QFETCH(TDate, julian);
    QFETCH(qint64, number);

    QCOMPARE(DayNumber(TReckoning::Gregorian, gregorian), number);
    QCOMPARE(DayNumber(TReckoning::Julian, julian), number);
    QCOMPARE(DateOfDayNumber(TReckoning::Gregorian, number), gregorian);
    QCOMPARE(DateOfDayNumber(TReckoning::Julian, number), julian);
    QCOMPARE(InOtherReckoning(TReckoning::Gregorian, gregorian), std::optional(julian));
    QCOMPARE(InOtherReckoning(TReckoning::Julian, julian), std::optional(gregorian));
}

void TestCalendar::rangeEnds_data()
{
    // The Julian dates run ahead of the Gregorian ones before 200 and behind them after 300,
    // by about 250 days at the ends of the range. So every Gregorian date of the range has a
    // Julian one, while the Julian dates before 6 September -32768 (Gregorian 1 January
    // -32768) and after 1 May 32767 (Gregorian 31 December 32767) have none.
    QTest::addColumn<TReckoning>("reckoning");
    QTest::addColumn<TDate>("date");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<TDate>("other");
    QTest::addColumn<bool>("converts");

    const auto julian = TReckoning::Julian;
    const auto gregorian = TReckoning::Gregorian;
    QTest::newRow("Julian 1 January -32768, the first day, is Gregorian -32769")
        << julian << TDate { -32768, 1, 1 } << qint64 { -10247088 } << TDate { -32769, 4, 28 }
        << false;
    QTest::newRow("Julian 5 September -32768 is Gregorian 31 December -32769")
        << julian << TDate { -32768, 9, 5 } << qint64 { -10246841 } << TDate { -32769, 12, 31 }
        << false;
    QTest::newRow("Julian 6 September -32768 is Gregorian 1 January -32768")
        << julian << TDate { -32768, 9, 6 } << qint64 { -10246840 } << TDate { -32768, 1, 1 }
        << true;
    QTest::newRow("Gregorian 1 January -32768, the first day, is Julian 6 September")
        << gregorian << TDate { -32768, 1, 1 } << qint64 { -10246840 } << TDate { -32768, 9, 6 }
        << true;
    QTest::newRow("Gregorian 31 December 32767, the last day, is Julian 1 May")
        << gregorian << TDate { 32767, 12, 31 } << qint64 { 13689325 } << TDate { 32767, 5, 1 }
        << true;
    QTest::newRow("Julian 1 May 32767 is Gregorian 31 December 32767")
        << julian << TDate { 32767, 5, 1 } << qint64 { 13689325 } << TDate { 32767, 12, 31 }
        << true;
    QTest::newRow("Julian 2 May 32767 is Gregorian 1 January 32768")
        << julian << TDate { 32767, 5, 2 } << qint64 { 13689326 } << TDate { 32768, 1, 1 } << false;
    QTest::newRow("Julian 31 December 32767, the last day, is Gregorian 32768")
        << julian << TDate { 32767, 12, 31 } << qint64 { 13689569 } << TDate { 32768, 8, 31 }
        << false;
}

// When converts is false, DateOfDayNumber still gives the other date beyond the range, in year
// -32769 or 32768, while InOtherReckoning gives nothing.
void TestCalendar::rangeEnds()
{
    QFETCH(TReckoning, reckoning);
    QFETCH(TDate, date);
    QFETCH(qint64, number);
    QFETCH(TDate, other);
    QFETCH(bool, converts);

    QCOMPARE(DayNumber(reckoning, date), number);
    QCOMPARE(DateOfDayNumber(otherOf(reckoning), number), other);
    QCOMPARE(InOtherReckoning(reckoning, date), converts ? std::optional(other) : std::nullopt);
}

void TestCalendar::everyDayMatchesQCalendar()
{
    // The walks count years as we do, skipping 0, and so does QCalendar in both reckonings;
    // were it otherwise they would part ways with it at 1 January 1.
    const QCalendar gregorianReference(QCalendar::System::Gregorian);
    const QCalendar julianReference(QCalendar::System::Julian);
    QVERIFY(!gregorianReference.hasYearZero());
    QVERIFY(!julianReference.hasYearZero());

    // One walk over the days shown in either reckoning, both reckonings side by side: near the
    // ends, where one reckoning's dates have left the range, those dates are still checked.
    const qint64 gregorianFirst = gregorianReference.dateFromParts(MinYear, 1, 1).toJulianDay();
    const qint64 gregorianLast = gregorianReference.dateFromParts(MaxYear, 12, 31).toJulianDay();
    const qint64 julianFirst = julianReference.dateFromParts(MinYear, 1, 1).toJulianDay();
    const qint64 julianLast = julianReference.dateFromParts(MaxYear, 12, 31).toJulianDay();
    const qint64 first = std::min(gregorianFirst, julianFirst);
    const qint64 last = std::max(gregorianLast, julianLast);
    // Both walks start from the same day number and step together, so their two dates always name
    // the same day.
    ReferenceDays gregorianDays(TReckoning::Gregorian, first);
    ReferenceDays julianDays(TReckoning::Julian, first);
    qint64 gregorianShown = 0;
    qint64 julianShown = 0;

    for (qint64 number = first;; ++number) {
        const TDate& gregorian = gregorianDays.date();
        const TDate& julian = julianDays.date();
        // The dates of every day are compared, in range or not; the round trip and the conversion
        // are checked only for dates in the range.
        bool same = DateOfDayNumber(TReckoning::Gregorian, number) == gregorian
            && DateOfDayNumber(TReckoning::Julian, number) == julian;
        if (shown(gregorian)) {
            ++gregorianShown;
            same = same && DayNumber(TReckoning::Gregorian, gregorian) == number
                && gives(InOtherReckoning(TReckoning::Gregorian, gregorian), julian);
        }
        if (shown(julian)) {
            ++julianShown;
            same = same && DayNumber(TReckoning::Julian, julian) == number
                && gives(InOtherReckoning(TReckoning::Julian, julian), gregorian);
        }
        if (!same) {
            QFAIL(qPrintable(
                QStringLiteral("day %1: Gregorian %2 (%3), Julian %4 (%5)")
                    .arg(number)
                    .arg(text(gregorian), found(TReckoning::Gregorian, number, gregorian))
                    .arg(text(julian), found(TReckoning::Julian, number, julian))));
        }
        // Stopping before next means neither walk ever steps past the last day.
        if (number == last)
            break;
        // next is given the number of the day it moves to, so each new month's first day is
        // checked against QCalendar.
        if (!gregorianDays.next(number + 1) || !julianDays.next(number + 1))
            QFAIL(qPrintable(QStringLiteral("the walk parted from QCalendar at day %1 (Gregorian "
                                            "%2, Julian %3)")
                                 .arg(number + 1)
                                 .arg(text(gregorianDays.date()), text(julianDays.date()))));
    }
    // Each day in the range must be met exactly once: in the Gregorian reckoning that is 13689325
    // − (−10246840) + 1 = 23936166 days.
    QCOMPARE(gregorianShown, gregorianLast - gregorianFirst + 1);
    QCOMPARE(julianShown, julianLast - julianFirst + 1);
}

// A GUI-less application is enough, because nothing here uses widgets.
QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
