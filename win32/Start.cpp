#include "Start.h"

#include "CommandLine.h"
#include "HelpBox.h"
#include "Text.h"

namespace win32 {

std::variant<MainFormStart, int> StartFromCommandLine(
    const std::vector<std::wstring>& Arguments, calendar::TDate Today)
{
    std::vector<std::string> words;
    // "/?" asks a Windows program for its help.
    for (const std::wstring& argument : Arguments)
        words.push_back(argument == L"/?" ? "--help" : Narrow(argument));
    const std::vector<std::string_view> views(words.begin(), words.end());
    const core::CommandLine line
        = core::ParseCommandLine(views, core::WindowProgramSyntax(DALVORIN_VERSION));
    // The texts end a line for a terminal; a message box has no use for it.
    std::string_view text = line.Text;
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    switch (line.What) {
    case core::CommandLine::Action::Help:
        ShowHelpBox(text);
        return 0;
    case core::CommandLine::Action::Version:
        ShowPlainMessage(nullptr, text);
        return 0;
    case core::CommandLine::Action::Fail: {
        // A terminal line goes on after "dalvorin: "; a message box starts a sentence.
        std::wstring sentence = Widen(text);
        if (!sentence.empty())
            CharUpperBuffW(sentence.data(), 1);
        ShowErrorBox(nullptr, Narrow(sentence));
        return core::CommandLineFailure;
    }
    case core::CommandLine::Action::Open:
        break;
    }
    return MainFormStart { line.Year ? line.Year : Today.Year,
        line.Month ? line.Month : Today.Month, Today.Day, line.OldStyle, Today };
}

} // namespace win32
