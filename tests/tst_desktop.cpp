// The windows on a real desktop: run under a window manager (openbox), and checked as it and
// the desktop's other programs see them: titles, the owner a dialog belongs to, the actions the
// manager allows, minimising and coming back, activation and where the focus goes.
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "X11Window.h"

#include <QMessageBox>
#include <QScopeGuard>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool allows(const X11Window& window, const char* action)
{
    return window.atomNames("_NET_WM_ALLOWED_ACTIONS").contains(QByteArray(action));
}

// The Motif hints a window asks the manager with: which functions (minimise, maximise, close)
// and title-bar buttons it wants.
constexpr std::uint32_t kMwmFunctionsFlag = 1;
constexpr std::uint32_t kMwmFunctionMinimize = 1U << 3;
constexpr std::uint32_t kMwmFunctionMaximize = 1U << 4;
constexpr std::uint32_t kMwmFunctionClose = 1U << 5;

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> form;

    void open(const QDate& today)
    {
        form = std::make_unique<TMainForm>(today);
        MainForm = form.get();
        QVERIFY(showActive(form.get()));
        QTRY_COMPARE(X11Window(form->winId()).wmState(), 1U);
    }
    QPushButton* button(const QString& name) const { return form->findChild<QPushButton*>(name); }

private slots:
    void initTestCase();
    void cleanup();
    void mainWindowAsTheManagerSeesIt();
    void modalWindows_data();
    void modalWindows();
    void minimisingADialogTakesItsWindowAlong_data();
    void minimisingADialogTakesItsWindowAlong();
    void comingBackKeepsTheSelectedDay();
};

void TestDesktop::initTestCase()
{
    QVERIFY2(X11Window::managed(), "no window manager runs on this display");
}

void TestDesktop::cleanup()
{
    form.reset();
    MainForm = nullptr;
    QVERIFY(!QApplication::activeModalWidget());
}

void TestDesktop::mainWindowAsTheManagerSeesIt()
{
    open(QDate(2001, 1, 1));
    const X11Window main(form->winId());
    QCOMPARE(main.utf8("_NET_WM_NAME"), u"Далворин"_s);
    // A fixed window with a system menu and a minimise button: no maximising, no resizing.
    QTRY_VERIFY(allows(main, "_NET_WM_ACTION_MINIMIZE"));
    QVERIFY(allows(main, "_NET_WM_ACTION_CLOSE"));
    QVERIFY(!allows(main, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    QVERIFY(!allows(main, "_NET_WM_ACTION_RESIZE"));
}

void TestDesktop::modalWindows_data()
{
    QTest::addColumn<QString>("opener"); // the main window's button that opens it
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("dialog"); // a dialog asks for no title-bar buttons at all
    QTest::newRow("about box") << u"btnAbout"_s << u"Автор"_s << true;
    QTest::newRow("export dialog") << u"btnSaveTo"_s << u"Записать в файл"_s << true;
    QTest::newRow("date-number message") << u"btnDateNumber"_s << u"Dalvorin"_s << false;
    QTest::newRow("error box") << QString() << u"Dalvorin"_s << false;
}

void TestDesktop::modalWindows()
{
    QFETCH(QString, opener);
    QFETCH(QString, title);
    QFETCH(bool, dialog);
    open(QDate(2001, 1, 1));
    const WId mainId = form->winId();

    bool answered = false;
    answerNextModal([&](QWidget* modal) {
        const auto closeIt = qScopeGuard([modal] { modal->close(); }); // also after a failure
        const X11Window window(modal->winId());
        QTRY_COMPARE(window.wmState(), 1U); // managed and shown
        answered = true;
        QCOMPARE(window.utf8("_NET_WM_NAME"), title);
        // It belongs to the main window, so the manager keeps the two together.
        QCOMPARE(window.cardinals("WM_TRANSIENT_FOR"), QList<std::uint32_t> { quint32(mainId) });
        QVERIFY(!allows(window, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        QVERIFY(!allows(window, "_NET_WM_ACTION_RESIZE"));
        // A message box leaves its title as much room as the main window, whose title of as
        // many letters the manager shows whole; a box sized for its short text alone showed
        // "Da...in".
        if (!dialog)
            QVERIFY(modal->width() >= form->width());
        if (dialog) {
            const auto hints = window.cardinals("_MOTIF_WM_HINTS");
            QVERIFY(hints.size() >= 2 && (hints[0] & kMwmFunctionsFlag));
            QCOMPARE(
                hints[1] & (kMwmFunctionMinimize | kMwmFunctionMaximize | kMwmFunctionClose), 0U);
        }
    });
    QPushButton* from = opener.isEmpty() ? nullptr : button(opener);
    if (from) {
        QTest::mouseClick(from, Qt::LeftButton);
    } else {
        from = button(u"btnAbout"_s);
        from->setFocus();
        platform::ShowErrorBox(u"Cannot create file x"_s);
    }
    QVERIFY(answered);
    // The main window is active again, the focus where it was.
    QTRY_VERIFY(form->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), from);
}

void TestDesktop::minimisingADialogTakesItsWindowAlong_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("about box") << u"btnAbout"_s;
    QTest::newRow("export dialog") << u"btnSaveTo"_s;
}

void TestDesktop::minimisingADialogTakesItsWindowAlong()
{
    QFETCH(QString, opener);
    open(QDate(2001, 1, 1));
    const X11Window main(form->winId());

    bool cameBack = false;
    answerNextModal([&](QWidget* modal) {
        const auto closeIt = qScopeGuard([modal] { modal->close(); }); // also after a failure
        const X11Window dialog(modal->winId());
        QTRY_COMPARE(dialog.wmState(), 1U);
        // Shown and focused by the manager: it is done placing the window and takes requests.
        QTRY_VERIFY(modal->isActiveWindow());
        QTRY_COMPARE(
            X11Window::root().cardinals("_NET_ACTIVE_WINDOW").value(0), quint32(modal->winId()));
        // Minimised, the dialog takes the main window with it: nothing is left on the screen
        // that ignores the user while the dialog is out of sight.
        dialog.minimise();
        QTRY_COMPARE(main.wmState(), 3U);
        QTRY_COMPARE(dialog.wmState(), 3U); // the manager iconifies the two one after the other
        // The main window's taskbar entry brings both back, the dialog in front.
        main.activate();
        QTRY_COMPARE(main.wmState(), 1U);
        QTRY_COMPARE(dialog.wmState(), 1U);
        QTRY_VERIFY(modal->isActiveWindow());
        cameBack = true;
    });
    QTest::mouseClick(button(opener), Qt::LeftButton);
    QVERIFY(cameBack);
    QTRY_COMPARE(QApplication::focusWidget(), button(opener));
}

void TestDesktop::comingBackKeepsTheSelectedDay()
{
    open(QDate(2001, 1, 7));
    const int p = 14 + form->Year.Months[0].FirstWeekDay;
    QLineEdit* cell = form->DayEdits[p % 7][p / 7];
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(form->CurrentDay(), 15);
    // February: the focused cell now shows another day.
    form->ComboMonth->setCurrentIndex(1);
    emit form->ComboMonth->activated(1);
    QVERIFY(cell->text() != u"15"_s);

    // Another program's window takes the activation, then the user comes back.
    QWidget other;
    other.setWindowTitle(u"other"_s);
    other.resize(200, 100);
    QVERIFY(showActive(&other));
    QVERIFY(!form->isActiveWindow());
    X11Window(form->winId()).activate();
    QTRY_VERIFY(form->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), cell);
    QCOMPARE(form->CurrentDay(), 15);
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktop.moc"
