// Saves pictures of Dalvorin's windows for the documentation:
//   xvfb-run -a build/dev/tests/screenshots docs
// The main window opens on a fixed day with a marks file beside the program, so every picture
// shows the same month, Sunday column and marks.
#include "Application.h"
#include "Main.h"

#include <QDir>
#include <QFile>
#include <QTest>

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    QFile marks(QCoreApplication::applicationDirPath() + QStringLiteral("/reddates.ini"));
    const bool madeMarks = !marks.exists();
    if (madeMarks && marks.open(QIODevice::WriteOnly)) {
        marks.write("[\xDF\xED\xE2\xE0\xF0\xFC]\r\nRedDates=1,7\r\nBlueDates=25\r\n"
                    "[\xCC\xE0\xE9]\r\nRedDates=1,2,9\r\nFuchsiaDates=9\r\n"
                    "[\xC4\xE5\xEA\xE0\xE1\xF0\xFC]\r\nBlueDates=31\r\nLimeDates=12\r\n"
                    "AquaDates=20\r\n");
        marks.close();
    }

    TMainForm window(QDate(2026, 12, 15));
    MainForm = &window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(200);
    const bool saved = window.grab().save(QDir(outDir).filePath(QStringLiteral("main-window.png")));

    MainForm = nullptr;
    if (madeMarks)
        marks.remove();
    return saved ? 0 : 1;
}
