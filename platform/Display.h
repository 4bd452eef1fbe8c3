// Qt's own command-line options, and whether there is a display to open a window on. Both are
// judged before the application object exists: the command line is answered without a display,
// and a program with nowhere to show its window says so in one line instead of Qt's abort.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QtMessageHandler>

namespace platform {

// How many words from Arguments[At] on are one of Qt's own options (-style fusion, -reverse,
// --platform offscreen, -style=fusion): 0 when Arguments[At] is none of them, 1 for a switch or
// an option with its value after "=", 2 for an option with its value in the next word, and
// kMissingQtValue for an option whose value is missing (it is the last word).
inline constexpr qsizetype kMissingQtValue = -1;
qsizetype QtOptionLength(const QStringList& Arguments, qsizetype At);

// What keeps a window from opening on the platform that the arguments (the program's name
// first) and the environment choose, in a few words; empty when a window can be tried. Only
// the X11 platform (xcb, Qt's default here) with no display at all is judged: any other
// platform is left to Qt.
QString MissingDisplay(const QStringList& Arguments);

// While it lives, Qt's fatal failure to connect to a display or to load its platform plugin
// ends the program with a line on standard error and status 1, instead of Qt's abort and its
// advice to reinstall. Qt's warnings on the way there are held back; any that a platform tried
// later makes good are passed on when the net goes.
class TDisplayFailureNet
{
public:
    explicit TDisplayFailureNet(const QStringList& Arguments);
    ~TDisplayFailureNet();
    TDisplayFailureNet(const TDisplayFailureNet&) = delete;
    TDisplayFailureNet& operator=(const TDisplayFailureNet&) = delete;
};

// The exit status of a program that found no display.
inline constexpr int kNoDisplayFailure = 1;

} // namespace platform
