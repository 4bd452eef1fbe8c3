// The command line: what the parser makes of good and bad arguments, the window a good one
// opens, and the built program's answers, exit status and silence on the window for bad ones.
#include "Application.h"
#include "CommandLine.h"
#include "Main.h"

#include <QButtonGroup>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using Action = TCommandLine::TAction;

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
    void goodProgramOpensItsWindow();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("oldStyle");
    QTest::addColumn<QString>("named"); // what the text must hold: the bad argument, ...
    QTest::addColumn<bool>("badOption");

    const auto open = [](const char* name, const QStringList& arguments, int month, int year,
                          bool oldStyle = false) {
        QTest::newRow(name) << arguments << Action::Open << month << year << oldStyle << QString()
                            << false;
    };
    open("nothing: this month", {}, -1, 0);
    open("month number", { u"3"_s }, 2, 0);
    open("leading zeros", { u"03"_s, u"0100"_s }, 2, 100);
    open("name", { u"Декабрь"_s, u"2001"_s }, 11, 2001);
    open("name in lower case", { u"сентябрь"_s }, 8, 0);
    open("name in upper case", { u"МАЙ"_s }, 4, 0);
    open("name in mixed case", { u"фЕвРаЛь"_s, u"1900"_s }, 1, 1900);
    open("old style alone", { u"--old-style"_s }, -1, 0, true);
    open("year before 1", { u"3"_s, u"-44"_s }, 2, -44);
    open("year before 1, old style last", { u"3"_s, u"-44"_s, u"--old-style"_s }, 2, -44, true);
    open("year before 1 after --", { u"--old-style"_s, u"3"_s, u"--"_s, u"-44"_s }, 2, -44, true);
    open("first year", { u"1"_s, u"-32768"_s }, 0, -32768);
    open("last year", { u"12"_s, u"32767"_s }, 11, 32767);

    const auto answer = [](const char* name, const QStringList& arguments, Action action,
                            const QString& named, bool badOption = false) {
        QTest::newRow(name) << arguments << action << -1 << 0 << false << named << badOption;
    };
    answer("--help", { u"--help"_s }, Action::Help, u"--old-style"_s);
    answer("-h, with a bad month", { u"13"_s, u"-h"_s }, Action::Help, u"MONTH"_s);
    answer("--version", { u"--version"_s }, Action::Version, u"Dalvorin " DALVORIN_VERSION ""_s);

    const auto bad
        = [&answer](const char* name, const QStringList& arguments, const QString& named,
              bool badOption = false) { answer(name, arguments, Action::Fail, named, badOption); };
    bad("month 0", { u"0"_s }, u"\"0\""_s);
    bad("month 13", { u"13"_s, u"2001"_s }, u"month \"13\""_s);
    bad("misspelt name", { u"Мартт"_s }, u"month \"Мартт\""_s);
    bad("letters", { u"march"_s }, u"month \"march\""_s);
    bad("negative month", { u"-3"_s }, u"month \"-3\""_s);
    bad("lone minus", { u"-"_s }, u"month \"-\""_s);
    bad("Unicode minus", { u"\u2212"_s }, u"month \"\u2212\""_s);
    bad("year 0", { u"3"_s, u"0"_s }, u"year \"0\""_s);
    bad("year -0", { u"3"_s, u"-0"_s }, u"year \"-0\""_s);
    bad("year 32768", { u"3"_s, u"32768"_s }, u"year \"32768\""_s);
    bad("year -32769", { u"3"_s, u"-32769"_s }, u"year \"-32769\""_s);
    bad("year with the Unicode minus", { u"3"_s, u"\u221244"_s }, u"year \"\u221244\""_s);
    bad("year in letters", { u"3"_s, u"MMI"_s }, u"year \"MMI\""_s);
    bad("a word beyond the year", { u"3"_s, u"2001"_s, u"extra"_s }, u"\"extra\""_s);
    bad("a year beyond the year", { u"3"_s, u"2001"_s, u"-5"_s }, u"\"-5\""_s);
    // Only these wait for Qt to take its own options out first.
    bad("unknown option", { u"--old"_s }, u"old"_s, true);
    bad("unknown short option", { u"-x"_s, u"3"_s }, u"x"_s, true);
    bad("value for a switch", { u"--old-style=yes"_s }, u"old-style"_s, true);
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(int, monthIndex);
    QFETCH(int, year);
    QFETCH(bool, oldStyle);
    QFETCH(QString, named);
    QFETCH(bool, badOption);
    const TCommandLine line = ParseCommandLine(QStringList { u"dalvorin"_s } + arguments);
    QCOMPARE(line.Action, action);
    QVERIFY2(line.Text.contains(named), qPrintable(line.Text));
    QCOMPARE(line.BadOption, badOption);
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
    QTest::newRow("today") << QStringList() << QDate(2024, 2, 29) << 1 << 2024 << false << 29;
    QTest::newRow("month shorter than today's day: its last day")
        << QStringList { u"2"_s } << QDate(2023, 1, 31) << 1 << 2023 << false << 28;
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
    const std::unique_ptr<TMainForm> form = CreateMainForm(line, today);
    QCOMPARE(form->ComboMonth->currentIndex(), monthIndex);
    QCOMPARE(form->udYear->position(), year);
    QCOMPARE(form->ShownYear(), year);
    QCOMPARE(form->rgStyleItems->checkedId(), oldStyle ? 1 : 0);
    QCOMPARE(form->CurrentDay, selectedDay);
    // The grid is laid out in that reckoning: the 1st where the calendar puts it.
    calendar::TYear expected {};
    const auto y = static_cast<std::int16_t>(year);
    oldStyle ? calendar::SetDaysCountYearOldStyle(expected, y)
             : calendar::SetDaysCountYearNewStyle(expected, y);
    const calendar::TMonth& month = expected.Months[static_cast<std::size_t>(monthIndex)];
    const int f = month.FirstWeekDay;
    QCOMPARE(form->DayEdits[f % 7][f / 7]->text(), u"1"_s);
    const int last = f + month.DaysCount - 1;
    QCOMPARE(form->DayEdits[last % 7][last / 7]->text(), QString::number(month.DaysCount));
    if (last + 1 < 42)
        QCOMPARE(form->DayEdits[(last + 1) % 7][(last + 1) / 7]->text(), QString());
}

void TestCommandLine::monthNamesAreTheMonthList()
{
    TMainForm form(QDate(2001, 1, 1));
    for (int k = 0; k < form.ComboMonth->count(); ++k) {
        const TCommandLine line
            = ParseCommandLine({ u"dalvorin"_s, form.ComboMonth->itemText(k).toUpper() });
        QCOMPARE(line.MonthIndex, k);
    }
}

namespace {

// Runs the built program; a bad or answering command line must end it by itself, promptly.
struct Run
{
    int status = -1;
    QString out, err;
};

QProcessEnvironment environment(bool display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    // Without a display an application object cannot even be made: the program then answers
    // before any window could open, or it aborts.
    env.insert(u"QT_QPA_PLATFORM"_s, display ? u"offscreen"_s : u"xcb"_s);
    return env;
}

} // namespace

void TestCommandLine::program_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display"); // an (offscreen) display to run on
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // in standard output
    QTest::addColumn<QString>("err"); // in standard error; empty: no message of ours
    QTest::newRow("--help") << QStringList { u"--help"_s } << false << 0
                            << u"Usage: dalvorin [options] [MONTH [YEAR]]"_s << QString();
    QTest::newRow("--version") << QStringList { u"--version"_s } << false << 0
                               << u"Dalvorin " DALVORIN_VERSION "\n"_s << QString();
    QTest::newRow("month 13") << QStringList { u"13"_s } << false << 2 << QString()
                              << u"dalvorin: Bad month \"13\""_s;
    QTest::newRow("misspelt name")
        << QStringList { u"Мартт"_s, u"2001"_s } << false << 2 << QString() << u"\"Мартт\""_s;
    QTest::newRow("year 32768") << QStringList { u"3"_s, u"32768"_s } << false << 2 << QString()
                                << u"\"32768\""_s;
    QTest::newRow("Unicode minus")
        << QStringList { u"3"_s, u"\u221244"_s } << false << 2 << QString() << u"\"\u221244\""_s;
    QTest::newRow("extra word") << QStringList { u"3"_s, u"2001"_s, u"x"_s } << false << 2
                                << QString() << u"\"x\""_s;
    // Options are judged once the application object has taken Qt's own out.
    QTest::newRow("unknown option")
        << QStringList { u"--bogus"_s } << true << 2 << QString() << u"bogus"_s;
    QTest::newRow("Qt's own option, then --version")
        << QStringList { u"-reverse"_s, u"--version"_s } << true << 0 << u"Dalvorin "_s
        << QString();
}

void TestCommandLine::program()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess process;
    process.setProcessEnvironment(environment(display));
    process.start(QStringLiteral(DALVORIN_PROGRAM), arguments);
    QVERIFY(process.waitForStarted());
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        QFAIL("the program did not end by itself");
    }
    const QString stdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY2(process.exitCode() == status, qPrintable(stdErr));
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.contains(out), qPrintable(stdOut));
    // Qt may say something of its own there (no runtime folder): only ours counts.
    QVERIFY2(err.isEmpty() ? !stdErr.contains(u"dalvorin:"_s) : stdErr.contains(err),
        qPrintable(stdErr));
}

void TestCommandLine::goodProgramOpensItsWindow()
{
    // A good command line keeps the program running with its window until it is closed.
    QProcess process;
    process.setProcessEnvironment(environment(true));
    process.start(QStringLiteral(DALVORIN_PROGRAM), { u"3"_s, u"-44"_s, u"--old-style"_s });
    QVERIFY(process.waitForStarted());
    const bool ended = process.waitForFinished(1500);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(!ended && !stdErr.contains(u"dalvorin:"_s), qPrintable(stdErr));
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
