// Program entry: the command line, the application object, the main window, the message loop.
#include "Main.h"

#include "Application.h"
#include "CommandLine.h"

#include <QDate>
#include <cstdio>
#include <optional>

namespace {

// Prints what a command line that opens no window has to say; gives the exit status.
int answer(const TCommandLine& line)
{
    if (line.Action != TCommandLine::TAction::Fail) {
        std::fputs(qPrintable(line.Text), stdout);
        return 0;
    }
    std::fprintf(stderr, "dalvorin: %s\nUsage: dalvorin [--old-style] [MONTH [YEAR]]\n",
        qPrintable(line.Text));
    return kCommandLineFailure;
}

} // namespace

int main(int argc, char* argv[])
{
    // Help, the version and a bad month or year are answered before the application object
    // exists, so that they need no display. An unknown option may be one of Qt's own, which
    // the application object takes out of the arguments: that one is judged after it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    TCommandLine line = ParseCommandLine(arguments);
    std::optional<platform::TApplication> app;
    if (line.Action == TCommandLine::TAction::Fail && line.BadOption) {
        app.emplace(argc, argv);
        line = ParseCommandLine(QCoreApplication::arguments());
    }
    if (line.Action != TCommandLine::TAction::Open)
        return answer(line);
    if (!app)
        app.emplace(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(DALVORIN_VERSION));

    const std::unique_ptr<TMainForm> window = CreateMainForm(line, QDate::currentDate());
    MainForm = window.get();
    window->show();
    const int result = platform::TApplication::exec();
    MainForm = nullptr;
    return result;
}
