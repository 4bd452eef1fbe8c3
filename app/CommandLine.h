// The command line, dalvorin [--old-style] [MONTH [YEAR]], and the main window it asks for.
// Parsed before the application object exists, so that help, the version and a bad argument
// are answered without a display. Every text is Russian, as the window is.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class TMainForm;

struct TCommandLine
{
    enum class TAction {
        Open, // open the window
        Help, // print Text to standard output, exit 0
        Version, // the same
        Fail, // print Text to standard error, exit 2
    };

    TAction Action = TAction::Open;
    int MonthIndex = -1; // 0 = January .. 11 = December; -1: this month
    int Year = 0; // -32768..-1, 1..32767; 0: this year
    bool OldStyle = false; // the Julian reckoning ("Старый")
    // The help, the version, or what is wrong, naming the bad argument, with where to find help:
    // printed as it stands.
    QString Text;
};

// The exit status of a command line that fails.
inline constexpr int kCommandLineFailure = 2;

// Arguments as the program receives them, the program's name first. A word that is a negative
// number ("-44") is a year, not an option, and so is every word after "--". Qt's own options
// (-style fusion, -reverse, ...) are passed over, left for the application object.
TCommandLine ParseCommandLine(const QStringList& Arguments);

// The main window that Line (with Action Open) asks for: its month and year, else those of
// Today, with Today's day selected (the month's last day when the month is shorter), in its
// reckoning.
std::unique_ptr<TMainForm> CreateMainForm(const TCommandLine& Line, const QDate& Today);
