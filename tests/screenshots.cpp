// Saves pictures of Dalvorin's windows for the documentation:
//   xvfb-run -a build/dev/tests/screenshots docs
// The main window opens on January 2025 with the shipped marks file beside the program, so every
// picture shows the same month, Sunday column and marks; the two dialogs are opened by their
// buttons, the marks menu of a day by the Menu key, the tooltip of that day by hovering it.
#include "About.h"
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "SaveTo.h"

#include <QCursor>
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
    // The pointer over the cell, as the user's is: a pointer elsewhere leaves the cell and
    // takes the tooltip away.
    QCursor::setPos(cell->mapToGlobal(at));
    QTest::qWait(100);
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

    // The marks file Dalvorin ships, beside the program where the window looks first.
    QFile shipped(QStringLiteral(DALVORIN_SHIPPED_DATA "/reddates.ini"));
    QFile marks(QCoreApplication::applicationDirPath() + QStringLiteral("/reddates.ini"));
    const bool madeMarks = !marks.exists();
    if (madeMarks && shipped.open(QIODevice::ReadOnly) && marks.open(QIODevice::WriteOnly)) {
        marks.write(shipped.readAll());
        marks.close();
    }

    // January 2025: the new year's holidays in red and Christmas, 25 December old style, in blue.
    TMainForm window(2025, 1, 7, TMainForm::TStyle::New, QDate(2026, 12, 15));
    MainForm = &window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(200);
    saved = window.grab().save(outDir.filePath(QStringLiteral("main-window.png")));
    grabDialog<TSaveToForm>(window.btnSaveTo, outDir.filePath(QStringLiteral("export-dialog.png")));
    grabDialog<TFormAbout>(window.btnAbout, outDir.filePath(QStringLiteral("about-box.png")));
    // 7 January 2025, a Tuesday: the second column of the second row.
    grabDayToolTip(
        window, window.DayEdits[1][1], outDir.filePath(QStringLiteral("day-tooltip.png")));
    grabDayMenu(window, window.DayEdits[1][1], outDir.filePath(QStringLiteral("day-menu.png")));

    MainForm = nullptr;
    if (madeMarks)
        marks.remove();
    return saved ? 0 : 1;
}
