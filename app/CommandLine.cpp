/*
 * Turns the program's arguments into a TCommandLine. Qt's own options are stepped over, and the
 * remaining words go to the core parser with the window program's syntax. The core's verdict is
 * then mapped onto the window's action, month, year and reckoning. A Qt option lacking its value
 * and a core failure both go through the same core failure report, so they read alike.
 * CreateMainForm fills whatever the line leaves open from today's date.
 */
#include "CommandLine.h"

#include "CoreText.h"
#include "Display.h"
#include "Main.h"
#include "core/CommandLine.h"

#include <string>
#include <vector>

namespace {

const core::CommandLineSyntax& syntax()
{
    // Built once, on first use, and shared by the parse and by both failure reports.
    static const core::CommandLineSyntax kSyntax = core::WindowProgramSyntax(DALVORIN_VERSION,
        "Общие параметры Qt (-style fusion, -platform offscreen, -display :1 и другие) тоже "
        "принимаются.");
    return kSyntax;
}

// Only Text is set on the core line, so the report names the bad argument as a core failure would.
TCommandLine failure(std::string text)
{
    TCommandLine line;
    line.Action = TCommandLine::TAction::Fail;
    core::CommandLine failed;
    failed.Text = std::move(text);
    line.Text = platform::FromCore(core::CommandLineFailureReport(syntax(), failed));
    return line;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& Arguments)
{
    // Qt's own options are the application object's to take out; judged here all the same, so
    // that a bad one is answered without a display. Every other word is the core's.
    std::vector<std::string> words;
    bool wordsOnly = false;
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& argument = Arguments[i];
        // The "--" itself is not swallowed: it still reaches the core as a word.
        wordsOnly = wordsOnly || argument == u"--";
        // No Qt option is a number: "-44" is left to the core, which takes it for a year.
        if (!wordsOnly && argument.startsWith(u'-')) {
            const qsizetype qtOption = platform::QtOptionLength(Arguments, i);
            if (qtOption == platform::kMissingQtValue)
                return failure("у параметра «" + platform::ToCore(argument) + "» нет значения");
            if (qtOption > 0) {
                // The loop's own ++i covers the last word. "-style fusion" gives a length of 2, so
                // both words are passed over.
                i += qtOption - 1;
                continue;
            }
        }
        words.push_back(platform::ToCore(argument));
    }
    const std::vector<std::string_view> views(words.begin(), words.end());
    const core::CommandLine parsed = core::ParseCommandLine(views, syntax());

    TCommandLine line;
    switch (parsed.What) {
    case core::CommandLine::Action::Open:
        line.Action = TCommandLine::TAction::Open;
        break;
    case core::CommandLine::Action::Help:
        line.Action = TCommandLine::TAction::Help;
        break;
    case core::CommandLine::Action::Version:
        line.Action = TCommandLine::TAction::Version;
        break;
    case core::CommandLine::Action::Fail:
        line.Action = TCommandLine::TAction::Fail;
        line.Text = platform::FromCore(core::CommandLineFailureReport(syntax(), parsed));
        return line;
    }
    line.Text = platform::FromCore(parsed.Text);
    // The core's month runs from 1, the index from 0: May, 5, becomes 4.
    line.MonthIndex = parsed.Month - 1;
    line.Year = parsed.Year;
    line.OldStyle = parsed.OldStyle;
    return line;
}

std::unique_ptr<TMainForm> CreateMainForm(const TCommandLine& Line, const QDate& Today)
{
    // A zero Year or a negative MonthIndex falls back to Today's. The day is always Today's.
    return std::make_unique<TMainForm>(Line.Year != 0 ? Line.Year : Today.year(),
        Line.MonthIndex >= 0 ? Line.MonthIndex + 1 : Today.month(), Today.day(),
        Line.OldStyle ? TMainForm::TStyle::Old : TMainForm::TStyle::New);
}
