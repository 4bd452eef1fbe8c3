// Program entry: the command line, the application object, the main window, the message loop.
#include "Main.h"

#include "Application.h"
#include "CommandLine.h"
#include "Display.h"

#include <QDate>
#include <cstdio>
#include <optional>

namespace {

// Prints what a command line that opens no window has to say; gives the exit status.
int answer(const TCommandLine& line)
{
    const QByteArray text = line.Text.toUtf8();
    if (line.Action != TCommandLine::TAction::Fail) {
        std::fputs(text.constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::fputs(text.constData(), stderr);
    return kCommandLineFailure;
}

} // namespace

int main(int argc, char* argv[])
{
    // Every argument, Qt's own options included, is judged before the application object
    // exists, and so is the display: neither a bad command line nor a missing display needs
    // one to be told.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TCommandLine line = ParseCommandLine(arguments);
    if (line.Action != TCommandLine::TAction::Open)
        return answer(line);
    if (const QString missing = platform::MissingDisplay(arguments); !missing.isEmpty()) {
        std::fprintf(stderr, "dalvorin: %s\n", qPrintable(missing));
        return platform::kNoDisplayFailure;
    }
    std::optional<platform::TApplication> app;
    {
        const platform::TDisplayFailureNet net(arguments);
        app.emplace(argc, argv);
    }
    QCoreApplication::setApplicationVersion(QStringLiteral(DALVORIN_VERSION));

    const std::unique_ptr<TMainForm> window = CreateMainForm(line, QDate::currentDate());
    MainForm = window.get();
    window->show();
    const int result = platform::TApplication::exec();
    MainForm = nullptr;
    return result;
}
