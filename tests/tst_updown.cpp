// The up-down spinner bound to an edit box, driven through its arrows and the edit box's keys.
#include "UpDown.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using platform::TUpDown;
using namespace Qt::StringLiterals;

class TestUpDown : public QObject
{
    Q_OBJECT

private:
    QWidget* window = nullptr;
    QLineEdit* edit = nullptr;
    TUpDown* upDown = nullptr;
    QStringList events; // "changing" and "up"/"down" in the order they came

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
    void groupsDigitsWithLocale();
};

void TestUpDown::init()
{
    QLocale::setDefault(QLocale::c());
    window = new QWidget;
    edit = new QLineEdit(window);
    upDown = new TUpDown(window);
    upDown->setGeometry(50, 0, 12, 21);
    upDown->setAssociate(edit);
    upDown->setRange(-32768, 32767);
    events.clear();
    connect(
        upDown, &TUpDown::changing, this, [this](bool*) { events << QStringLiteral("changing"); });
    connect(upDown, &TUpDown::clicked, this, [this](TUpDown::Button b) {
        events << (b == TUpDown::Button::Up ? QStringLiteral("up") : QStringLiteral("down"));
    });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestUpDown::cleanup()
{
    delete window;
    QLocale::setDefault(QLocale::system());
}

void TestUpDown::setPositionFromCodeRaisesNothing()
{
    upDown->setPosition(1917);
    QCOMPARE(upDown->position(), 1917);
    QCOMPARE(edit->text(), QStringLiteral("1,917"));
    upDown->setPosition(99999);
    QCOMPARE(upDown->position(), 32767);
    QVERIFY(events.isEmpty());
}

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
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("empty keeps last") << QString() << 100;
    QTest::newRow("letters keep last") << QStringLiteral("19a7") << 100;
    QTest::newRow("above range keeps last") << QStringLiteral("32768") << 100;
    QTest::newRow("below range keeps last") << QStringLiteral("-32769") << 100;
}

void TestUpDown::readsPositionBackFromText()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    upDown->setPosition(100);
    edit->setText(text);
    QCOMPARE(upDown->position(), position);
}

void TestUpDown::changingHandlerMovesTheStart()
{
    // A handler that moves the position before the step: the step starts from there.
    connect(upDown, &TUpDown::changing, this, [this](bool*) { upDown->setPosition(10); });
    upDown->setPosition(0);
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QCOMPARE(upDown->position(), 9);
    QCOMPARE(events, (QStringList { u"changing"_s, u"down"_s }));
}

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

void TestUpDown::heldArrowRepeats()
{
    upDown->setPosition(0);
    QTest::mousePress(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(upDown->position(), 1); // the first step comes with the press
    QTRY_VERIFY_WITH_TIMEOUT(upDown->position() >= 3, 5000);
    QTest::mouseRelease(arrow("upButton"), Qt::LeftButton);
    const int released = upDown->position();
    QTest::qWait(300);
    QCOMPARE(upDown->position(), released);
    QCOMPARE(events.count(QStringLiteral("up")), released);
}

void TestUpDown::groupsDigitsWithLocale()
{
    edit->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    upDown->setPosition(-1917);
    QCOMPARE(edit->text(), QStringLiteral("-1\u00A0917"));
    QCOMPARE(upDown->position(), -1917);
    upDown->setPosition(999);
    QCOMPARE(edit->text(), QStringLiteral("999"));
}

QTEST_MAIN(TestUpDown)
#include "tst_updown.moc"
