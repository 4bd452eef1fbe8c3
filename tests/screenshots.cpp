// Saves pictures of Dalvorin's windows for the documentation:
//   xvfb-run -a build/dev/tests/screenshots docs
// The main window opens on a fixed day with a marks file beside the program, so every picture
// shows the same month, Sunday column and marks; the two dialogs are opened by their buttons,
// the marks menu of a day by the Menu key, the tooltip of that day by hovering it.
#include "About.h"
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "SaveTo.h"

#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

bool saved = true;

// Opens a dialog with its button on the main window and saves its picture.
template <typename Dialog> void grabDialog(QPushButton* button, const QString& path)
{
    answerModal<Dialog>([path](Dialog* dialog) {
        QTest::qWait(200);
        saved = dialog->grab().save(path) && saved;
        dialog->reject();
    });
    button->click();
}

// Saves the part of the screen that shows the window and a popup over it (a menu, a tooltip).
void grabWithPopup(const QWidget& window, const QRect& popup, const QString& path)
{
    const QRect area = window.frameGeometry().united(popup).adjusted(-4, -4, 4, 4);
    saved
        = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(path)
        && saved;
}

// Opens the marks menu of a day cell by the Menu key and saves a picture of the window with the
// menu over it, as the screen shows them.
void grabDayMenu(TMainForm& window, QLineEdit* cell, const QString& path)
{
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer.stop();
        QTest::qWait(200);
        QTest::keyClick(menu, Qt::Key_Down); // the first colour highlighted, as under the mouse
        QTest::qWait(100);
        grabWithPopup(window, menu->geometry(), path);
        menu->close();
    });
    timer.start(10);
    cell->setFocus();
    QTest::keyClick(cell, Qt::Key_Menu);
}

// Hovers a day cell and saves a picture of the window with the cell's tooltip, as the screen
// shows them.
void grabDayToolTip(TMainForm& window, QLineEdit* cell, const QString& path)
{
    const QPoint at = cell->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, cell->mapToGlobal(at));
    QApplication::sendEvent(cell, &hover);
    QTest::qWait(400);
    QRect tip;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = top->geometry();
    }
    grabWithPopup(window, tip, path);
    QToolTip::hideText();
}

} // namespace

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QDir outDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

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
    saved = window.grab().save(outDir.filePath(QStringLiteral("main-window.png")));
    grabDialog<TSaveToForm>(window.btnSaveTo, outDir.filePath(QStringLiteral("export-dialog.png")));
    grabDialog<TFormAbout>(window.btnAbout, outDir.filePath(QStringLiteral("about-box.png")));
    grabDayMenu(window, window.DayEdits[3][4], outDir.filePath(QStringLiteral("day-menu.png")));
    grabDayToolTip(
        window, window.DayEdits[3][4], outDir.filePath(QStringLiteral("day-tooltip.png")));

    MainForm = nullptr;
    if (madeMarks)
        marks.remove();
    return saved ? 0 : 1;
}
