#include "CommandLine.h"

#include "CoreText.h"
#include "Display.h"
#include "Main.h"
#include "core/CommandLine.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The month index a word names (the month list's items, the core's month names), or -1.
int monthIndex(const QString& word)
{
    return core::MonthOfWord(platform::ToCore(word)) - 1;
}

// The year a word names, or 0.
int year(const QString& word)
{
    return core::YearOfWord(platform::ToCore(word));
}

TCommandLine failure(const QString& text)
{
    TCommandLine line;
    line.Action = TCommandLine::TAction::Fail;
    line.Text = text;
    return line;
}

// A minus and ASCII digits ("-44", also "-0" or "-40000") is a year, good or bad, not an
// option.
bool isOption(const QString& word)
{
    return word.size() > 1 && word.front() == u'-'
        && !std::all_of(
            word.begin() + 1, word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

const QString kUsage = u"Использование: dalvorin [--old-style] [МЕСЯЦ [ГОД]]"_s;

// Written out rather than made by QCommandLineParser, whose words are Qt's English until an
// application object exists to translate them, and help needs no display.
const QString kHelp = kUsage + uR"(
Далворин, настольный календарь: открывается на месяце МЕСЯЦ года ГОД или на текущем месяце.

Параметры:
  -h, -?, --help  Показать эту справку.
  -v, --version   Показать версию.
  --old-style     Показать календарь по старому (юлианскому) стилю, а не по новому
                  (григорианскому).

Аргументы:
  МЕСЯЦ           Месяц: от 1 до 12 или его название, от Январь до Декабрь, в любом
                  регистре.
  ГОД             Год: от -32768 до 32767, без года 0 (-1 — год перед 1-м).

Общие параметры Qt (-style fusion, -platform offscreen, -display :1 и другие) тоже
принимаются.
)"_s;

} // namespace

QString CommandLineUsage()
{
    return kUsage;
}

TCommandLine ParseCommandLine(const QStringList& Arguments)
{
    bool help = false;
    bool version = false;
    bool oldStyle = false;
    QStringList words;
    bool wordsOnly = false;
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& argument = Arguments[i];
        if (wordsOnly || !isOption(argument)) {
            words.append(argument); // "-" alone included: a bad month or year, said as such
            continue;
        }
        if (argument == u"--") {
            wordsOnly = true;
            continue;
        }
        // Qt's own options are the application object's to take out; judged here all the
        // same, so that a bad one is answered without a display.
        const qsizetype qtOption = platform::QtOptionLength(Arguments, i);
        if (qtOption == platform::kMissingQtValue)
            return failure(u"у параметра «%1» нет значения"_s.arg(argument));
        if (qtOption > 0) {
            i += qtOption - 1;
            continue;
        }
        const QString name = argument.section(u'=', 0, 0);
        bool* flag = nullptr;
        if (name == u"-h" || name == u"-?" || name == u"--help")
            flag = &help;
        else if (name == u"-v" || name == u"--version")
            flag = &version;
        else if (name == u"--old-style")
            flag = &oldStyle;
        else
            return failure(u"неизвестный параметр «%1»"_s.arg(name));
        if (name.size() != argument.size())
            return failure(u"параметр «%1» не принимает значения"_s.arg(name));
        *flag = true;
    }

    TCommandLine line;
    if (help) {
        line.Action = TCommandLine::TAction::Help;
        line.Text = kHelp;
        return line;
    }
    if (version) {
        line.Action = TCommandLine::TAction::Version;
        line.Text = u"Dalvorin " DALVORIN_VERSION "\n"_s;
        return line;
    }
    line.OldStyle = oldStyle;
    if (!words.isEmpty()) {
        line.MonthIndex = monthIndex(words[0]);
        if (line.MonthIndex < 0)
            return failure(
                u"неверный месяц «%1»: нужно число от 1 до 12 или название месяца, от Январь до Декабрь"_s
                    .arg(words[0]));
    }
    if (words.size() > 1) {
        line.Year = year(words[1]);
        if (line.Year == 0)
            return failure(
                u"неверный год «%1»: нужно число от -32768 до -1 или от 1 до 32767 (года 0 нет)"_s
                    .arg(words[1]));
    }
    if (words.size() > 2)
        return failure(u"лишний аргумент «%1»: можно указать только месяц и год"_s.arg(words[2]));
    return line;
}

std::unique_ptr<TMainForm> CreateMainForm(const TCommandLine& Line, const QDate& Today)
{
    return std::make_unique<TMainForm>(Line.Year != 0 ? Line.Year : Today.year(),
        Line.MonthIndex >= 0 ? Line.MonthIndex + 1 : Today.month(), Today.day(),
        Line.OldStyle ? TMainForm::TStyle::Old : TMainForm::TStyle::New);
}
