// The command line: what the parser makes of good and bad arguments, the window a good one
// opens, and the built program's answers, exit status and silence on the window for bad ones.
#include "Application.h"
#include "CommandLine.h"
#include "Main.h"

#include <QButtonGroup>
#include <QProcess>
#include <QTest>
#include <clocale>

using namespace Qt::StringLiterals;
using Action = TCommandLine::TAction;

// Registers the action enum with Qt's meta-type system, which `QTest::addColumn<Action>` and
// `QFETCH(Action, ...)` need before they can store and fetch it.
Q_DECLARE_METATYPE(TCommandLine::TAction)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void window_data();
    void window();
    void monthNamesAreTheMonthList();
    void program_data();
    void program();
    void goodProgramOpensItsWindow_data();
    void goodProgramOpensItsWindow();
};

// Each row holds the arguments that follow the program name and the expected action. For Open rows
// it also holds the zero-based month index (-1 when no month is given), the year (0 when none is
// given) and the old-style flag. `named` is text that `line.Text` must contain, such as the bad
// argument or a piece of the help.
void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("oldStyle");
    QTest::addColumn<QString>("named"); // what the text must hold: the bad argument, ...

    // Open rows carry an empty `named`, and any string contains it, so these rows check only the
    // parsed month, year and style.
    const auto open = [](const char* name, const QStringList& arguments, int month, int year,
                          bool oldStyle = false) {
        QTest::newRow(name) << arguments << Action::Open << month << year << oldStyle << QString();
    };
    // With no arguments the parser leaves the month at -1 and the year at 0; `window()` shows the
    // form then falling back to the injected date.
    open("nothing: this month", {}, -1, 0);
    // The command line counts months from 1 and the parsed index from 0, so "3" gives 2.
    open("month number", { u"3"_s }, 2, 0);
    open("leading zeros", { u"03"_s, u"0100"_s }, 2, 100);
    open("name", { u"Декабрь"_s, u"2001"_s }, 11, 2001);
    open("name in lower case", { u"сентябрь"_s }, 8, 0);
    open("name in upper case", { u"МАЙ"_s }, 4, 0);
    open("name in mixed case", { u"фЕвРаЛь"_s, u"1900"_s }, 1, 1900);
    open("old style alone", { u"--old-style"_s }, -1, 0, true);
    // A negative number after the month is taken as a year before 1, not as an option, and
    // `--old-style` may still come after it.
    open("year before 1", { u"3"_s, u"-44"_s }, 2, -44);
    open("year before 1, old style last", { u"3"_s, u"-44"_s, u"--old-style"_s }, 2, -44, true);
    // After "--" the parser stops looking for options, so "-44" is the year even though
    // `--old-style` came first.
    open("year before 1 after --", { u"--old-style"_s, u"3"_s, u"--"_s, u"-44"_s }, 2, -44, true);
    // U+2212 is accepted as the sign of a year. Alone it is neither a month nor a year (see the
    // "Unicode minus" rows here and in `program_data`).
    open("year with the typographic minus", { u"3"_s, u"\u221244"_s }, 2, -44);
    // -32768 and 32767 are the ends of the accepted range, the range of the `std::int16_t` that
    // `window()` casts the year to; year 0 and the values one past each end are rejected below.
    open("first year", { u"1"_s, u"-32768"_s }, 0, -32768);
    open("last year", { u"12"_s, u"32767"_s }, 11, 32767);
    // Qt's own options, with their values, are the application object's.
    open("Qt's options passed over",
        { u"-style"_s, u"fusion"_s, u"-reverse"_s, u"3"_s, u"--platform"_s, u"offscreen"_s,
            u"2001"_s },
        2, 2001);
    open("Qt's options with =", { u"-style=fusion"_s, u"--stylesheet=a.qss"_s, u"4"_s }, 3, 0);
    // `-qwindowtitle` takes "12" as its value, so the month is the next argument, "5", which gives
    // index 4.
    open("a Qt option's value that looks like a month", { u"-qwindowtitle"_s, u"12"_s, u"5"_s }, 4,
        0);

    // For the non-Open actions, -1, 0 and false are placeholders: `parse()` returns before
    // comparing them.
    const auto answer
        = [](const char* name, const QStringList& arguments, Action action, const QString& named) {
              QTest::newRow(name) << arguments << action << -1 << 0 << false << named;
          };
    answer("--help", { u"--help"_s }, Action::Help, u"--old-style"_s);
    // `-h` wins over a bad month: the result is Help, not Fail, and the help text names МЕСЯЦ.
    answer("-h, with a bad month", { u"13"_s, u"-h"_s }, Action::Help, u"МЕСЯЦ"_s);
    answer("-?", { u"-?"_s }, Action::Help, u"Использование: dalvorin"_s);
    // The version macro is spliced between adjacent string literals; the empty trailing literal is
    // there only to carry the `_s` suffix.
    answer("--version", { u"--version"_s }, Action::Version, u"Dalvorin " DALVORIN_VERSION ""_s);

    // Captures `answer` by reference so every Fail row is built the same way as the Help and
    // Version rows.
    const auto bad = [&answer](const char* name, const QStringList& arguments,
                         const QString& named) { answer(name, arguments, Action::Fail, named); };
    bad("month 0", { u"0"_s }, u"месяц «0»"_s);
    bad("month 13", { u"13"_s, u"2001"_s }, u"неверный месяц «13»"_s);
    bad("misspelt name", { u"Мартт"_s }, u"месяц «Мартт»"_s);
    bad("letters", { u"march"_s }, u"месяц «march»"_s);
    bad("negative month", { u"-3"_s }, u"месяц «-3»"_s);
    bad("lone minus", { u"-"_s }, u"месяц «-»"_s);
    bad("Unicode minus", { u"\u2212"_s }, u"месяц «\u2212»"_s);
    bad("year 0", { u"3"_s, u"0"_s }, u"неверный год «0»"_s);
    // "-0" is refused even though it is numerically zero, and with a different message from plain
    // "0".
    bad("year -0", { u"3"_s, u"-0"_s }, u"год «-0»"_s);
    bad("year 32768", { u"3"_s, u"32768"_s }, u"год «32768»"_s);
    bad("year -32769", { u"3"_s, u"-32769"_s }, u"год «-32769»"_s);
    bad("year in letters", { u"3"_s, u"MMI"_s }, u"год «MMI»"_s);
    bad("a word beyond the year", { u"3"_s, u"2001"_s, u"extra"_s }, u"лишний аргумент «extra»"_s);
    // A third positional argument is an extra argument even when it looks like a negative year.
    bad("a year beyond the year", { u"3"_s, u"2001"_s, u"-5"_s }, u"аргумент «-5»"_s);
    bad("unknown option", { u"--old"_s }, u"неизвестный параметр «--old»"_s);
    bad("unknown short option", { u"-x"_s, u"3"_s }, u"параметр «-x»"_s);
    // An unknown option makes the whole line Fail, even beside `--help`.
    bad("unknown option beside --help", { u"--help"_s, u"--bogus"_s }, u"«--bogus»"_s);
    bad("value for a switch", { u"--old-style=yes"_s }, u"«--old-style» не принимает значения"_s);
    bad("= for a Qt switch", { u"-reverse=yes"_s }, u"параметр «-reverse»"_s);
    // A Qt option that needs a value but comes last is a parse failure, not something left to the
    // application object.
    bad("Qt's option without its value", { u"3"_s, u"-style"_s },
        u"у параметра «-style» нет значения"_s);
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(int, monthIndex);
    QFETCH(int, year);
    QFETCH(bool, oldStyle);
    QFETCH(QString, named);
    // `ParseCommandLine` takes the whole argument vector, so the program name is put in front as
    // `argv[0]`.
    const TCommandLine line = ParseCommandLine(QStringList { u"dalvorin"_s } + arguments);
    QCOMPARE(line.Action, action);
    // On failure the parser's whole text is printed, showing what it actually said.
    QVERIFY2(line.Text.contains(named), qPrintable(line.Text));
    if (action != Action::Open)
        return;
    QCOMPARE(line.MonthIndex, monthIndex);
    QCOMPARE(line.Year, year);
    QCOMPARE(line.OldStyle, oldStyle);
}

void TestCommandLine::window_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("oldStyle");
    QTest::addColumn<int>("selectedDay");
    // With no arguments the form opens on the injected today: 29 February 2024 gives index 1, year
    // 2024, day 29.
    QTest::newRow("today") << QStringList() << QDate(2024, 2, 29) << 1 << 2024 << false << 29;
    // The injected day is clamped to the shown month: from 31 January 2023, February 2023 opens on
    // its 28th.
    QTest::newRow("month shorter than today's day: its last day")
        << QStringList { u"2"_s } << QDate(2023, 1, 31) << 1 << 2023 << false << 28;
    // 1900 is divisible by 4, so old-style February has 29 days and today's 30th is clamped to 29.
    QTest::newRow("February 1900 has 29 days in the old style")
        << QStringList { u"февраль"_s, u"1900"_s, u"--old-style"_s } << QDate(2001, 3, 30) << 1
        << 1900 << true << 29;
    QTest::newRow("year before 1, old style") << QStringList { u"3"_s, u"-44"_s, u"--old-style"_s }
                                              << QDate(2001, 5, 15) << 2 << -44 << true << 15;
    QTest::newRow("first year") << QStringList { u"Январь"_s, u"-32768"_s } << QDate(2001, 5, 31)
                                << 0 << -32768 << false << 31;
    QTest::newRow("last year") << QStringList { u"12"_s, u"32767"_s } << QDate(2001, 5, 31) << 11
                               << 32767 << false << 31;
}

void TestCommandLine::window()
{
    QFETCH(QStringList, arguments);
    QFETCH(QDate, today);
    QFETCH(int, monthIndex);
    QFETCH(int, year);
    QFETCH(bool, oldStyle);
    QFETCH(int, selectedDay);
    const TCommandLine line = ParseCommandLine(QStringList { u"dalvorin"_s } + arguments);
    QCOMPARE(line.Action, Action::Open);
    // The date is injected, so the selected day does not depend on when the test runs.
    const std::unique_ptr<TMainForm> form = CreateMainForm(line, today);
    QCOMPARE(form->ComboMonth->currentIndex(), monthIndex);
    QCOMPARE(form->udYear->position(), year);
    QCOMPARE(form->ShownYear(), year);
    // The style radio group uses id 1 for the old style and 0 for the new.
    QCOMPARE(form->rgStyleItems->checkedId(), oldStyle ? 1 : 0);
    QCOMPARE(form->CurrentDay(), selectedDay);
    // The grid is laid out in that reckoning: the 1st where the calendar puts it.
    calendar::TYear expected {};
    const auto y = static_cast<std::int16_t>(year);
    oldStyle ? calendar::SetDaysCountYearOldStyle(expected, y)
             : calendar::SetDaysCountYearNewStyle(expected, y);
    const calendar::TMonth& month = expected.Months[static_cast<std::size_t>(monthIndex)];
    // `DayEdits` is indexed [column][row] over a 7×6 grid. Day d sits at position p = FirstWeekDay
    // + d − 1, column p % 7, row p / 7. For example, with f = 3 the 1st is `DayEdits[3][0]`, and a
    // 31-day month ends at p = 33, which is `DayEdits[5][4]`.
    const int f = month.FirstWeekDay;
    QCOMPARE(form->DayEdits[f % 7][f / 7]->text(), u"1"_s);
    const int last = f + month.DaysCount - 1;
    QCOMPARE(form->DayEdits[last % 7][last / 7]->text(), QString::number(month.DaysCount));
    // The cell after the last day must be blank, unless the month fills the grid to its 42nd cell.
    if (last + 1 < 42)
        QCOMPARE(form->DayEdits[(last + 1) % 7][(last + 1) / 7]->text(), QString());
}

void TestCommandLine::monthNamesAreTheMonthList()
{
    // Each month item, upper-cased, must parse back to its own index, so the parser's names and
    // the combo box list agree.
    TMainForm form(QDate(2001, 1, 1));
    for (int k = 0; k < form.ComboMonth->count(); ++k) {
        const TCommandLine line
            = ParseCommandLine({ u"dalvorin"_s, form.ComboMonth->itemText(k).toUpper() });
        QCOMPARE(line.MonthIndex, k);
    }
}

namespace {

// The environment of the built program: no display of any kind, then Assignments
// ("NAME=value") on top.
QProcessEnvironment environment(const QStringList& assignments)
{
    // Starts from the test's own environment and strips every variable that could point the child
    // at a display, so only an assignment can give it one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE" })
        env.remove(QString::fromLatin1(name));
    for (const QString& assignment : assignments)
        env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return env;
}

// Used by `goodProgramOpensItsWindow`, which needs a platform on which the window can open with no
// screen.
const QStringList kOffscreen { u"QT_QPA_PLATFORM=offscreen"_s };

// Whether the C library knows a locale; a missing one would test nothing of it.
bool localeExists(const QString& name)
{
    const QByteArray wanted = name.toLatin1();
    // The current locale name is copied into a `QByteArray`, because the pointer `setlocale`
    // returns may be overwritten by the next call.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    const bool exists = std::setlocale(LC_ALL, wanted.constData()) != nullptr;
    // Restores the test's locale, so checking a locale's existence does not change the locale of
    // later tests.
    std::setlocale(LC_ALL, previous.constData());
    return exists;
}

} // namespace

void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // beside no display at all
    // In these rows 0 is an answered request, 2 a bad command line, and 1 a good line whose window
    // could not open.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // in standard output
    // An empty `err` means the child must print no "dalvorin:" line at all.
    QTest::addColumn<QString>("err"); // our one message in standard error; empty: none
    const auto row
        = [](const char* name, const QStringList& arguments, const QStringList& environment,
              int status, const QString& out, const QString& err) {
              QTest::newRow(name) << arguments << environment << status << out << err;
          };
    const QString usage = u"Использование: dalvorin [--old-style] [МЕСЯЦ [ГОД]]"_s;
    // Answered, right or wrong, without a display.
    row("--help", { u"--help"_s }, {}, 0, usage, {});
    row("--version", { u"--version"_s }, {}, 0, u"Dalvorin " DALVORIN_VERSION "\n"_s, {});
    row("month 13", { u"13"_s }, {}, 2, {}, u"dalvorin: неверный месяц «13»"_s);
    row("misspelt name", { u"Мартт"_s, u"2001"_s }, {}, 2, {}, u"«Мартт»"_s);
    row("year 32768", { u"3"_s, u"32768"_s }, {}, 2, {}, u"«32768»"_s);
    row("typographic minus alone", { u"3"_s, u"\u2212"_s }, {}, 2, {}, u"«\u2212»"_s);
    row("extra word", { u"3"_s, u"2001"_s, u"x"_s }, {}, 2, {}, u"«x»"_s);
    row("unknown option", { u"--bogus"_s }, {}, 2, {},
        u"dalvorin: неизвестный параметр «--bogus»"_s);
    row("value for a switch", { u"--old-style=1"_s }, {}, 2, {}, u"«--old-style»"_s);
    row("Qt's option without its value", { u"-platform"_s }, {}, 2, {}, u"«-platform»"_s);
    row("Qt's option, then a bad month", { u"-style"_s, u"fusion"_s, u"13"_s }, {}, 2, {},
        u"«13»"_s);
    row("Qt's own option, then --version", { u"-reverse"_s, u"--version"_s }, {}, 0, u"Dalvorin "_s,
        {});
    // In Russian whatever the locale says.
    for (const char* locale : { "C.UTF-8", "ru_RU.UTF-8" }) {
        // `LANG` and `LC_ALL` are both set, and `LANGUAGE` is set empty, so no leftover language
        // list can choose the messages.
        const QStringList env { u"LANG="_s + QLatin1String(locale),
            u"LC_ALL="_s + QLatin1String(locale), u"LANGUAGE="_s };
        row(qPrintable(u"--help under "_s + QLatin1String(locale)), { u"--help"_s }, env, 0,
            u"Показывает эту справку"_s, {});
        row(qPrintable(u"bad year under "_s + QLatin1String(locale)), { u"1"_s, u"0"_s }, env, 2,
            {}, u"неверный год «0»: нужно число от -32768 до -1 или от 1 до 32767"_s);
    }
    // A good command line with nowhere to show the window: one line, no abort.
    const QString noDisplay = u"dalvorin: нет дисплея, на котором открыть окно"_s;
    // The parenthesised reason differs by case; when `DISPLAY` is unset it says so.
    row("no display", { u"3"_s, u"2001"_s }, {}, 1, {},
        noDisplay + u" (переменная DISPLAY не задана)\n"_s);
    row("no display, no arguments", {}, {}, 1, {}, noDisplay);
    row("no display, Qt's option", { u"-style"_s, u"fusion"_s }, {}, 1, {}, noDisplay);
    // Forces the X11 platform at a display number that the row expects no server to be running on.
    row("X11 display that is not there", { u"3"_s },
        { u"QT_QPA_PLATFORM=xcb"_s, u"DISPLAY=:59000"_s }, 1, {},
        noDisplay + u" (не удалось подключиться к дисплею :59000)\n"_s);
    row("-display that is not there", { u"-display"_s, u"/nowhere:0"_s }, {}, 1, {}, noDisplay);
    row("platform Qt does not have", { u"3"_s }, { u"QT_QPA_PLATFORM=nosuch"_s }, 1, {},
        u"dalvorin: не удалось открыть окно: Qt не смог загрузить модуль платформы «nosuch»\n"_s);
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    for (const QString& assignment : environment) {
        // 7 is the length of "LC_ALL="; the row is skipped, not failed, when the C library lacks
        // that locale.
        if (assignment.startsWith(u"LC_ALL="_s) && !localeExists(assignment.sliced(7)))
            QSKIP(qPrintable(assignment.sliced(7) + u" is not installed"_s));
    }
    QProcess process;
    // The `::` is needed because the fetched `QStringList` named `environment` hides the function
    // of the same name.
    process.setProcessEnvironment(::environment(environment));
    process.start(QStringLiteral(DALVORIN_PROGRAM), arguments);
    QVERIFY(process.waitForStarted());
    // If the child outlives 10 seconds it is killed and waited for before the row fails, so no
    // process is left running.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("the program did not end by itself");
    }
    const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    // Ended by itself: no abort, no core file.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == status, qPrintable(stdErr));
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.contains(out), qPrintable(stdOut));
    // Qt may say something of its own there (no runtime folder), but never its advice to
    // reinstall: only our one line counts.
    QVERIFY2(err.isEmpty() ? !stdErr.contains(u"dalvorin:"_s) : stdErr.contains(err),
        qPrintable(stdErr));
    // At most one of our own lines, and never Qt's text about the platform plugin.
    QVERIFY2(stdErr.count(u"dalvorin:"_s) <= 1 && !stdErr.contains(u"platform plugin"_s),
        qPrintable(stdErr));
    // Every bad command line ends its error output with the usage line.
    if (status == 2)
        QVERIFY2(stdErr.endsWith(u"Использование: dalvorin [--old-style] [МЕСЯЦ [ГОД]]\n"_s),
            qPrintable(stdErr));
}

void TestCommandLine::goodProgramOpensItsWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("month, year, old style") << QStringList { u"3"_s, u"-44"_s, u"--old-style"_s };
    QTest::newRow("Qt's -style") << QStringList { u"-style"_s, u"fusion"_s, u"5"_s };
}

void TestCommandLine::goodProgramOpensItsWindow()
{
    // A good command line keeps the program running with its window until it is closed.
    QFETCH(QStringList, arguments);
    QProcess process;
    process.setProcessEnvironment(environment(kOffscreen));
    process.start(QStringLiteral(DALVORIN_PROGRAM), arguments);
    QVERIFY(process.waitForStarted());
    // Ending within 1.5 seconds is a failure here; a child still running is killed afterwards so
    // the test can finish.
    const bool ended = process.waitForFinished(1500);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    // Success requires both that the child did not end by itself and that it printed no error line
    // of its own.
    QVERIFY2(!ended && !stdErr.contains(u"dalvorin:"_s), qPrintable(stdErr));
}

int main(int argc, char* argv[])
{
    // The application object has to exist before `qExec` runs the tests that build forms and
    // widgets.
    platform::TApplication app(argc, argv);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
