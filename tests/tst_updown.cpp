// The up-down spinner bound to an edit box, driven through its arrows and the edit box's keys.
#include "UpDown.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using platform::TUpDown;
using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a test function, calling init before it and cleanup after it,
// so every test starts from a fresh window, spinner and empty event list.
class TestUpDown : public QObject
{
    Q_OBJECT

private:
    QWidget* window = nullptr;
    QLineEdit* edit = nullptr;
    TUpDown* upDown = nullptr;
    QStringList events; // "changing" and "up"/"down" in the order they came

    // Finds the spinner's child tool button by object name; findChild returns null when no child
    // has that name, so the tests depend on the arrows being named "upButton" and "downButton".
    QToolButton* arrow(const char* name) const
    {
        return upDown->findChild<QToolButton*>(QLatin1String(name));
    }

private slots:
    void init();
    void cleanup();
    void setPositionFromCodeRaisesNothing();
    void arrowStepsWithChangingThenClick();
    void rangeEndsRaiseNothing_data();
    void rangeEndsRaiseNothing();
    void readsPositionBackFromText_data();
    void readsPositionBackFromText();
    void changingHandlerMovesTheStart();
    void arrowKeysInEditStep();
    void heldArrowRepeats();
    void groupsDigitsWithLocale_data();
    void groupsDigitsWithLocale();
    void arrowGivesEditTheFocus();
    void wheelStepsPerNotch_data();
    void wheelStepsPerNotch();
};

void TestUpDown::init()
{
    // Under the C locale the box shows plain digits, so the expected texts such as "1917" carry no
    // group separator; groupsDigitsWithLocale sets a locale on the edit box alone.
    QLocale::setDefault(QLocale::c());
    window = new QWidget;
    edit = new QLineEdit(window);
    upDown = new TUpDown(window);
    upDown->setGeometry(50, 0, 12, 21);
    upDown->setAssociate(edit);
    // These ends are the limits that the clamping, range-end and read-back cases test against, for
    // example 99999 shown as 32767.
    upDown->setRange(-32768, 32767);
    events.clear();
    // Both handlers append to events in emission order, so a test can check that changing comes
    // before each click.
    connect(
        upDown, &TUpDown::changing, this, [this](bool*) { events << QStringLiteral("changing"); });
    connect(upDown, &TUpDown::clicked, this, [this](TUpDown::Button b) {
        events << (b == TUpDown::Button::Up ? QStringLiteral("up") : QStringLiteral("down"));
    });
    // The window must be shown and exposed before simulated mouse and key events reach the arrows
    // and the box.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestUpDown::cleanup()
{
    // Deleting the window also deletes edit and upDown, which are its children.
    delete window;
    QLocale::setDefault(QLocale::system());
}

// Setting the position from code clamps it to the range, 99999 to 32767, and emits neither
// changing nor clicked.
void TestUpDown::setPositionFromCodeRaisesNothing()
{
    upDown->setPosition(1917);
    QCOMPARE(upDown->position(), 1917);
    QCOMPARE(edit->text(), QStringLiteral("1917"));
    upDown->setPosition(99999);
    QCOMPARE(upDown->position(), 32767);
    QVERIFY(events.isEmpty());
}

// Each arrow click emits changing and then clicked, and moves the position by one: 5, then 6, then
// 5, then 4.
void TestUpDown::arrowStepsWithChangingThenClick()
{
    upDown->setPosition(5);
    QTest::mouseClick(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(upDown->position(), 6);
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QCOMPARE(upDown->position(), 4);
    QCOMPARE(edit->text(), QStringLiteral("4"));
    QCOMPARE(events,
        (QStringList {
            u"changing"_s, u"up"_s, u"changing"_s, u"down"_s, u"changing"_s, u"down"_s }));
}

void TestUpDown::rangeEndsRaiseNothing_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("button");
    QTest::newRow("up at the top") << 32767 << QStringLiteral("upButton");
    QTest::newRow("down at the bottom") << -32768 << QStringLiteral("downButton");
}

// At either end of the range a click neither moves the position nor emits anything, not even
// changing.
void TestUpDown::rangeEndsRaiseNothing()
{
    QFETCH(int, start);
    QFETCH(QString, button);
    upDown->setPosition(start);
    QTest::mouseClick(arrow(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(upDown->position(), start);
    QVERIFY(events.isEmpty());
}

void TestUpDown::readsPositionBackFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::newRow("plain digits") << QStringLiteral("1917") << 1917;
    QTest::newRow("grouped") << QStringLiteral("12,345") << 12345;
    QTest::newRow("grouped with blank") << QStringLiteral("1 917") << 1917;
    QTest::newRow("negative pasted") << QStringLiteral("-44") << -44;
    QTest::newRow("typographic minus") << QStringLiteral("\u221244") << -44;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("empty keeps last") << QString() << 100;
    QTest::newRow("letters keep last") << QStringLiteral("19a7") << 100;
    QTest::newRow("above range keeps last") << QStringLiteral("32768") << 100;
    QTest::newRow("below range keeps last") << QStringLiteral("-32769") << 100;
}

// Setting the box's text alone makes the spinner read its position back; text that does not parse
// or lies outside -32768..32767 leaves the earlier 100.
void TestUpDown::readsPositionBackFromText()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    upDown->setPosition(100);
    edit->setText(text);
    QCOMPARE(upDown->position(), position);
}

// This handler is connected in addition to the one from init, so events still gets exactly one
// "changing" per step.
void TestUpDown::changingHandlerMovesTheStart()
{
    // A handler that moves the position before the step: the step starts from there.
    connect(upDown, &TUpDown::changing, this, [this](bool*) { upDown->setPosition(10); });
    upDown->setPosition(0);
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QCOMPARE(upDown->position(), 9);
    QCOMPARE(events, (QStringList { u"changing"_s, u"down"_s }));
}

// Down and Up pressed in the box step the spinner the same way the arrows do: 1 to 0 to -1, then
// Up to 0.
void TestUpDown::arrowKeysInEditStep()
{
    upDown->setPosition(1);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(upDown->position(), -1);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(upDown->position(), 0);
    QCOMPARE(events,
        (QStringList {
            u"changing"_s, u"down"_s, u"changing"_s, u"down"_s, u"changing"_s, u"up"_s }));
}

// A press steps once at once; holding the button lets a timer repeat the step, and QTRY polls for
// up to five seconds until at least three steps are seen.
void TestUpDown::heldArrowRepeats()
{
    upDown->setPosition(0);
    QTest::mousePress(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(upDown->position(), 1); // the first step comes with the press
    QTRY_VERIFY_WITH_TIMEOUT(upDown->position() >= 3, 5000);
    QTest::mouseRelease(arrow("upButton"), Qt::LeftButton);
    const int released = upDown->position();
    // Waiting after the release shows that repeating has stopped. From a start of 0, each step
    // emitted one "up", so the count equals the final position.
    QTest::qWait(300);
    QCOMPARE(upDown->position(), released);
    QCOMPARE(events.count(QStringLiteral("up")), released);
}

void TestUpDown::groupsDigitsWithLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown"); // -1917 as the box shows it
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << u"-1\u00A0917"_s;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << u"-1.917"_s;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << u"-1,917"_s;
    // No separator of its own: plain digits, not Qt's stand-in comma.
    QTest::newRow("C") << QLocale::c() << u"-1917"_s;
}

// Only the edit box gets the locale. 999 has fewer than four digits, so it shows no separator in
// any of the listed locales.
void TestUpDown::groupsDigitsWithLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);
    edit->setLocale(locale);
    upDown->setPosition(-1917);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(upDown->position(), -1917);
    upDown->setPosition(999);
    QCOMPARE(edit->text(), QStringLiteral("999"));
}

// An arrow click moves focus from the other box to the spinner's box and selects all its text, so
// the typed "44" replaces "1917".
void TestUpDown::arrowGivesEditTheFocus()
{
    auto* other = new QLineEdit(window);
    other->setGeometry(0, 30, 50, 21);
    other->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    other->setFocus();
    upDown->setPosition(1916);
    QTest::mouseClick(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), u"1917"_s);
    QCOMPARE(edit->selectedText(), edit->text());
    // Typing replaces the year; Up and Down go on stepping from it.
    QTest::keyClicks(edit, u"44"_s);
    QCOMPARE(edit->text(), u"44"_s);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(upDown->position(), 45);
    // A press while the box has the focus already selects the text anew.
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QCOMPARE(edit->text(), u"44"_s);
    QCOMPARE(edit->selectedText(), u"44"_s);
}

// One notch is 120 eighths of a degree. The sign of the delta, not the arrow under the pointer,
// gives the direction.
void TestUpDown::wheelStepsPerNotch_data()
{
    QTest::addColumn<QString>("over"); // the edit box, or an arrow by name
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("deltas"); // wheel events, in eighths of a degree
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("clicks");
    QTest::newRow("notch up over the box")
        << u"edit"_s << 5 << QList<int> { 120 } << 6 << QStringList { u"up"_s };
    QTest::newRow("two notches down over an arrow")
        << u"upButton"_s << 5 << QList<int> { -240 } << 3 << QStringList { u"down"_s, u"down"_s };
    // 60+30+30 reaches 120 and makes one step up to 6; the last 60 is a half notch and makes no
    // step.
    QTest::newRow("half notches add up")
        << u"downButton"_s << 5 << QList<int> { 60, 30, 30, 60 } << 6 << QStringList { u"up"_s };
    QTest::newRow("not past the top")
        << u"edit"_s << 32767 << QList<int> { 120 } << 32767 << QStringList {};
}

// Each wheel event goes straight to the target at its centre, with no pixel delta and no
// inversion.
void TestUpDown::wheelStepsPerNotch()
{
    QFETCH(QString, over);
    QFETCH(int, start);
    QFETCH(QList<int>, deltas);
    QFETCH(int, position);
    QFETCH(QStringList, clicks);
    QWidget* target = over == u"edit"_s ? static_cast<QWidget*>(edit) : arrow(qPrintable(over));
    upDown->setPosition(start);
    for (const int delta : deltas) {
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    }
    QCOMPARE(upDown->position(), position);
    QStringList expected;
    // Every step the wheel makes should record changing followed by its direction; at the top of
    // the range no step is made, so nothing is expected.
    for (const QString& click : clicks)
        expected << u"changing"_s << click;
    QCOMPARE(events, expected);
}

// QTEST_MAIN supplies main, creates the application object the widgets need, and runs every test
// slot of TestUpDown.
QTEST_MAIN(TestUpDown)
#include "tst_updown.moc"
