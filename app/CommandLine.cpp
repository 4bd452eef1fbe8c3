#include "CommandLine.h"

#include "Main.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The month list's items, which name months on the command line too.
const std::array<QString, 12> kMonthNames { u"Январь"_s, u"Февраль"_s, u"Март"_s, u"Апрель"_s,
    u"Май"_s, u"Июнь"_s, u"Июль"_s, u"Август"_s, u"Сентябрь"_s, u"Октябрь"_s, u"Ноябрь"_s,
    u"Декабрь"_s };

// Only ASCII digits: a locale's digits or a Unicode minus sign are no number here.
bool isDigits(QStringView word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool isNegativeNumber(QStringView word)
{
    return word.size() > 1 && word.front() == u'-' && isDigits(word.sliced(1));
}

// The month index a word names, or -1.
int monthIndex(const QString& word)
{
    if (isDigits(word)) {
        bool ok = false;
        const int number = word.toInt(&ok);
        return ok && number >= 1 && number <= 12 ? number - 1 : -1;
    }
    for (std::size_t k = 0; k < kMonthNames.size(); ++k) {
        if (word.compare(kMonthNames[k], Qt::CaseInsensitive) == 0)
            return static_cast<int>(k);
    }
    return -1;
}

// The year a word names, or 0.
int year(const QString& word)
{
    if (!isDigits(word) && !isNegativeNumber(word))
        return 0;
    bool ok = false;
    const int number = word.toInt(&ok);
    return ok && number >= -32768 && number <= 32767 ? number : 0;
}

TCommandLine failure(const QString& text, bool badOption = false)
{
    TCommandLine line;
    line.Action = TCommandLine::TAction::Fail;
    line.Text = text;
    line.BadOption = badOption;
    return line;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& Arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Dalvorin, a desktop calendar: opens on MONTH of YEAR, or on today's month."_s);
    // Not addHelpOption(): its --help-all promises Qt's own options, which only the
    // application object could list.
    const QCommandLineOption help({ u"h"_s, u"?"_s, u"help"_s }, u"Displays this help."_s);
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption oldStyle(
        u"old-style"_s, u"Shows the old style (Julian) calendar instead of the new (Gregorian)."_s);
    parser.addOption(oldStyle);
    parser.addPositionalArgument(u"MONTH"_s,
        u"The month: 1 to 12 or its name, Январь to Декабрь, in any letter case."_s, u"[MONTH"_s);
    parser.addPositionalArgument(u"YEAR"_s,
        u"The year: -32768 to 32767, no year 0 (-1 is the year before 1)."_s, u"[YEAR]]"_s);

    // QCommandLineParser would take "-44" for the short options 4 and 4. Words that are not
    // options go to it after "--", in their order, so that a year before 1 needs no "--" of
    // the user's.
    QStringList options { Arguments.value(0) };
    QStringList words;
    bool wordsOnly = false;
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& argument = Arguments[i];
        if (wordsOnly)
            words.append(argument);
        else if (argument == u"--")
            wordsOnly = true;
        else if (argument.size() > 1 && argument.front() == u'-' && !isNegativeNumber(argument))
            options.append(argument);
        else
            words.append(argument); // "-" alone included: a bad month or year, said as such
    }
    if (!parser.parse(options + QStringList { u"--"_s } + words))
        return failure(parser.errorText(), true);

    TCommandLine line;
    if (parser.isSet(help)) {
        line.Action = TCommandLine::TAction::Help;
        line.Text = parser.helpText();
        // The usage line names the program as it was started, or a placeholder before the
        // application object exists: name the command instead.
        const QString program = QCoreApplication::instance()
            ? QCoreApplication::arguments().value(0)
            : u"<executable_name>"_s;
        if (const qsizetype at = line.Text.indexOf(program); at >= 0 && !program.isEmpty())
            line.Text.replace(at, program.size(), u"dalvorin"_s);
        return line;
    }
    if (parser.isSet(version)) {
        line.Action = TCommandLine::TAction::Version;
        line.Text = u"Dalvorin " DALVORIN_VERSION "\n"_s;
        return line;
    }
    line.OldStyle = parser.isSet(oldStyle);
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        line.MonthIndex = monthIndex(positional[0]);
        if (line.MonthIndex < 0)
            return failure(
                u"Bad month \"%1\": give 1 to 12 or a month's name, Январь to Декабрь."_s.arg(
                    positional[0]));
    }
    if (positional.size() > 1) {
        line.Year = year(positional[1]);
        if (line.Year == 0)
            return failure(
                u"Bad year \"%1\": give -32768 to -1 or 1 to 32767 (there is no year 0)."_s.arg(
                    positional[1]));
    }
    if (positional.size() > 2)
        return failure(
            u"Unexpected argument \"%1\": give at most a month and a year."_s.arg(positional[2]));
    return line;
}

std::unique_ptr<TMainForm> CreateMainForm(const TCommandLine& Line, const QDate& Today)
{
    return std::make_unique<TMainForm>(Line.Year != 0 ? Line.Year : Today.year(),
        Line.MonthIndex >= 0 ? Line.MonthIndex + 1 : Today.month(), Today.day(),
        Line.OldStyle ? TMainForm::TStyle::Old : TMainForm::TStyle::New);
}
