// The main window, driven through its real controls: start-up, the year spinner and year box,
// the reckoning, the month grid with its marks, the selected day and the date number.
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "StringR.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using Marks = QMap<int, QColor>; // day -> colour of a marked day

namespace {

const QColor red(255, 0, 0), blue(0, 0, 255), lime(0, 255, 0), aqua(0, 255, 255),
    fuchsia(255, 0, 255);

QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> form;
    QTemporaryDir marksDir;

    void open(const QDate& today)
    {
        form = std::make_unique<TMainForm>(today);
        // The marks come from a folder of the test's own; the redraw picks them up.
        form->MarksFileName = marksDir.filePath(u"reddates.ini"_s);
        form->udYearClick(platform::TUpDown::Button::Up);
        QVERIFY(showActive(form.get()));
    }
    void writeMarks(const QString& text)
    {
        QFile file(marksDir.filePath(u"reddates.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cp1251(text));
    }
    QLineEdit* cell(int c, int r) const { return form->DayEdits[c][r]; }
    QLineEdit* cellOfDay(int day) const
    {
        const int p = day - 1 + form->Year.Months[form->ComboMonth->currentIndex()].FirstWeekDay;
        return cell(p % 7, p / 7);
    }
    QColor colorOf(const QLineEdit* edit) const { return edit->palette().color(QPalette::Text); }
    QColor windowText() const { return QApplication::palette(cell(0, 0)).color(QPalette::Text); }
    // The user picks a month from the list.
    void pickMonth(int index)
    {
        form->ComboMonth->setCurrentIndex(index);
        emit form->ComboMonth->activated(index);
    }
    // The user types into the year box and presses Enter.
    void typeYear(const QString& digits)
    {
        form->edYear->setFocus();
        form->edYear->selectAll();
        QTest::keyClicks(form->edYear, digits);
        QTest::keyClick(form->edYear, Qt::Key_Return);
    }
    QToolButton* arrow(const char* name) const
    {
        return form->udYear->findChild<QToolButton*>(QLatin1String(name));
    }
    // What the grid shows, checked against the calendar record: numbers in place, nothing else.
    void verifyGrid(int firstWeekDay, int days)
    {
        for (int p = 0; p < 42; ++p) {
            const int day = p - firstWeekDay + 1;
            const QString expected = day >= 1 && day <= days ? QString::number(day) : QString();
            QCOMPARE(cell(p % 7, p / 7)->text(), expected);
        }
    }
    // The date-number message as the box shows it, one line per line break.
    QStringList dateNumberMessageByButton()
    {
        QString text;
        answerNextModal([&text](QWidget* modal) {
            const auto closeIt = qScopeGuard([modal] { modal->close(); }); // after a failure too
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            text = box->text();
            QCOMPARE(box->windowTitle(), u"Dalvorin"_s);
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            // Drawn on exactly as many lines as the text has.
            const auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s);
            QVERIFY(label);
            const int lines = int(text.count(u'\n')) + 1;
            QCOMPARE(label->sizeHint().height() / label->fontMetrics().lineSpacing(), lines);
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(form->btnDateNumber, Qt::LeftButton);
        return text.split(u'\n');
    }

private slots:
    void initTestCase() { QVERIFY(marksDir.isValid()); }
    void cleanup();
    void startsOnTodayWithFocusOnTodaysCell();
    void marksFileLivesBesideTheProgram();
    void spinnerStepsOverYearZero();
    void downKeyFromYearOne();
    void rangeEndsRedrawNothing();
    void typedYearAppliedByEnter_data();
    void typedYearAppliedByEnter();
    void keyFilterRefusesAndReleases();
    void pastedNegativeYear_data();
    void pastedNegativeYear();
    void boxShowsTheGridsYear_data();
    void boxShowsTheGridsYear();
    void minusTypedFirst_data();
    void minusTypedFirst();
    void editCommandsCheckedAsTyping();
    void pageKeysStepThroughTime_data();
    void pageKeysStepThroughTime();
    void pageKeysKeepTheSelectedDay();
    void pageKeysMoveInAnOpenList();
    void dayKeys_data();
    void dayKeys();
    void dayKeysLeaveOtherControlsAlone();
    void todaySelectedInTheShownReckoning_data();
    void todaySelectedInTheShownReckoning();
    void todayIsFramed_data();
    void todayIsFramed();
    void selectionDrawnOneWay();
    void selectedDayKeepsItsColour();
    void stepFromTypedZero();
    void reckoningSwitch_data();
    void reckoningSwitch();
    void longMonthReachesSixthRow();
    void marks_data();
    void marks();
    void usersMarksUntilOnesBesideTheProgram();
    void clearMonthKeepsSundayRed();
    void followsApplicationPalette();
    void dayNumbersFitTheirCells();
    void dateNumberMessage_data();
    void dateNumberMessage();
    void clickedDayIsReported();
    void focusLeavingYearBoxLeavesItEditable_data();
    void focusLeavingYearBoxLeavesItEditable();
    void returningToWindowKeepsSelectedDay();
    void enterOnFocusedButton_data();
    void enterOnFocusedButton();
    void errorBoxFullStop_data();
    void errorBoxFullStop();
    void errorInHandlerShowsBoxAndGoesOn_data();
    void errorInHandlerShowsBoxAndGoesOn();
};

void TestMainForm::cleanup()
{
    form.reset();
    QFile::remove(marksDir.filePath(u"reddates.ini"_s));
    QDir(marksDir.filePath(u"reddates.ini"_s)).removeRecursively();
    QLocale::setDefault(QLocale::c());
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

void TestMainForm::startsOnTodayWithFocusOnTodaysCell()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    open(QDate(2024, 2, 29));
    QCOMPARE(form->windowTitle(), u"Далворин"_s);
    QCOMPARE(form->size(), QSize(172, 282));
    QCOMPARE(form->edYear->text(), u"2\u00A0024"_s);
    QCOMPARE(form->ComboMonth->currentText(), u"Февраль"_s);
    QCOMPARE(form->gBoxDays->title(), u" Февраль "_s);
    QCOMPARE(form->lYearDaysCnt->text(), u"366"_s);
    verifyGrid(3, 29); // 1 February 2024 is a Thursday
    QCOMPARE(form->CurrentDay(), 29);
    QTRY_COMPARE(QApplication::focusWidget(), cellOfDay(29));
    QCOMPARE(cellOfDay(29)->selectedText(), u"29"_s);
}

void TestMainForm::marksFileLivesBesideTheProgram()
{
    TMainForm plain(QDate(2001, 1, 1));
    QCOMPARE(
        plain.MarksFileName, JoinPath(QCoreApplication::applicationDirPath(), u"reddates.ini"_s));
}

void TestMainForm::spinnerStepsOverYearZero()
{
    open(QDate(1, 1, 1));
    QCOMPARE(form->ShownYear(), 1);
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QCOMPARE(form->udYear->position(), -1);
    QCOMPARE(form->ShownYear(), -1);
    QCOMPARE(form->lYearDaysCnt->text(), u"366"_s); // astronomical year 0 is a leap year
    verifyGrid(5, 31); // 1 January of year -1 is a Saturday (Gregorian)
    QTest::mouseClick(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(form->udYear->position(), 1);
    verifyGrid(0, 31);
}

void TestMainForm::downKeyFromYearOne()
{
    open(QDate(1, 3, 1));
    form->edYear->setFocus();
    QTest::keyClick(form->edYear, Qt::Key_Down);
    QCOMPARE(form->udYear->position(), -1);
    QCOMPARE(form->ShownYear(), -1);
    QVERIFY(!form->edYear->isReadOnly());
}

void TestMainForm::rangeEndsRedrawNothing()
{
    struct End
    {
        int year;
        const char* arrow;
    };
    for (const End end : { End { 32767, "upButton" }, End { -32768, "downButton" } }) {
        open(QDate(2001, 5, 1));
        typeYear(QString::number(end.year).remove(u'-'));
        if (end.year < 0) {
            form->udYear->setPosition(end.year); // a minus cannot be typed: set it as a paste does
            QTest::keyClick(form->edYear, Qt::Key_Return);
        }
        QCOMPARE(form->ShownYear(), end.year);
        form->gBoxDays->setTitle(u"untouched"_s); // a redraw would rewrite it
        QSignalSpy clicks(form->udYear, &platform::TUpDown::clicked);
        QTest::mouseClick(arrow(end.arrow), Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(form->udYear->position(), end.year);
        QCOMPARE(form->gBoxDays->title(), u"untouched"_s);
        form.reset();
    }
}

void TestMainForm::typedYearAppliedByEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");
    QTest::newRow("1917") << u"1917"_s << 1917;
    QTest::newRow("0 gives 1") << u"0"_s << 1;
}

void TestMainForm::typedYearAppliedByEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, year);
    open(QDate(2001, 1, 10));
    form->edYear->setFocus();
    form->edYear->selectAll();
    QTest::keyClicks(form->edYear, typed);
    QCOMPARE(form->ShownYear(), 2001); // typing alone applies nothing
    QTest::keyClick(form->edYear, Qt::Key_Return);
    QCOMPARE(form->ShownYear(), year);
    QCOMPARE(form->udYear->position(), year);
    calendar::TYear expected {};
    calendar::SetDaysCountYearNewStyle(expected, static_cast<std::int16_t>(year));
    verifyGrid(expected.Months[0].FirstWeekDay, 31);
}

void TestMainForm::keyFilterRefusesAndReleases()
{
    open(QDate(2001, 1, 10));
    form->edYear->setFocus();
    form->edYear->setText(u"19"_s);
    form->edYear->end(false);
    for (const Qt::Key key : { Qt::Key_Minus, Qt::Key_A, Qt::Key_Space }) {
        QTest::keyPress(form->edYear, key);
        QVERIFY(form->edYear->isReadOnly());
        QTest::keyRelease(form->edYear, key);
        QVERIFY(!form->edYear->isReadOnly());
    }
    QCOMPARE(form->edYear->text(), u"19"_s);
    // Digits of both keyboards and the editing keys go through.
    QTest::keyClick(form->edYear, Qt::Key_1);
    QTest::keyClick(form->edYear, Qt::Key_7, Qt::KeypadModifier);
    QCOMPARE(form->edYear->text(), u"1917"_s);
    QTest::keyClick(form->edYear, Qt::Key_Home);
    QTest::keyClick(form->edYear, Qt::Key_Delete);
    QTest::keyClick(form->edYear, Qt::Key_End);
    QTest::keyClick(form->edYear, Qt::Key_Backspace);
    QCOMPARE(form->edYear->text(), u"91"_s);
    // A digit typed while a refused key is held is refused too.
    QTest::keyPress(form->edYear, Qt::Key_Shift);
    QTest::keyClick(form->edYear, Qt::Key_5, Qt::ShiftModifier);
    QVERIFY(form->edYear->isReadOnly() || form->edYear->text() == u"91"_s);
    QTest::keyRelease(form->edYear, Qt::Key_Shift);
    QCOMPARE(form->edYear->text(), u"91"_s);
    QVERIFY(!form->edYear->isReadOnly());
}

void TestMainForm::pastedNegativeYear_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("hyphen-minus") << u"-44"_s;
    QTest::newRow("typographic minus") << u"\u221244"_s; // as the box's tooltip writes a year
}

void TestMainForm::pastedNegativeYear()
{
    QFETCH(QString, pasted);
    open(QDate(2001, 3, 1));
    form->edYear->setFocus();
    form->edYear->selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(form->edYear, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->edYear->text(), pasted);
    QTest::keyClick(form->edYear, Qt::Key_Return);
    QCOMPARE(form->ShownYear(), -44);
}

void TestMainForm::boxShowsTheGridsYear_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter"); // else the focus moves on with Tab
    QTest::addColumn<int>("shown");
    QTest::newRow("past the range, Enter") << u"40000"_s << true << 2001;
    QTest::newRow("twenty digits, Enter") << u"12345678901234567890"_s << true << 2001;
    QTest::newRow("grouped, Enter") << u"1 917"_s << true << 1917;
    QTest::newRow("typed, not applied, Tab") << u"1917"_s << false << 2001;
}

void TestMainForm::boxShowsTheGridsYear()
{
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(int, shown);
    open(QDate(2001, 1, 10));
    form->edYear->setFocus();
    form->edYear->selectAll();
    form->edYear->insert(typed);
    QTest::keyClick(form->edYear, enter ? Qt::Key_Return : Qt::Key_Tab);
    QCOMPARE(form->ShownYear(), shown);
    QCOMPARE(form->edYear->text(), QString::number(shown));
    QCOMPARE(form->udYear->position(), shown);
    // The next step starts from the year shown.
    QTest::mouseClick(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(form->ShownYear(), shown + 1);
}

void TestMainForm::minusTypedFirst_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("minus"); // of the main keyboard or the keypad
    QTest::newRow("main keyboard") << Qt::KeyboardModifiers();
    QTest::newRow("keypad") << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestMainForm::minusTypedFirst()
{
    QFETCH(Qt::KeyboardModifiers, minus);
    open(QDate(2001, 3, 1));
    form->edYear->setFocus();
    form->edYear->selectAll();
    QTest::keyClick(form->edYear, Qt::Key_Minus, minus);
    QTest::keyClicks(form->edYear, u"44"_s);
    QCOMPARE(form->edYear->text(), u"-44"_s);
    // Nowhere else: not after a digit, not a second time.
    QTest::keyClick(form->edYear, Qt::Key_Minus, minus);
    form->edYear->setCursorPosition(1);
    QTest::keyClick(form->edYear, Qt::Key_Minus, minus);
    form->edYear->setCursorPosition(0);
    QTest::keyClick(form->edYear, Qt::Key_Minus, minus);
    QCOMPARE(form->edYear->text(), u"-44"_s);
    QVERIFY(!form->edYear->isReadOnly());
    QTest::keyClick(form->edYear, Qt::Key_Return);
    QCOMPARE(form->ShownYear(), -44);
    QCOMPARE(form->edYear->text(), u"-44"_s);
}

void TestMainForm::editCommandsCheckedAsTyping()
{
    // The context menu's commands work from the keyboard as the menu says, and what they bring
    // in passes the check typing passes.
    open(QDate(2001, 3, 1));
    form->edYear->setFocus();
    form->edYear->selectAll();
    QApplication::clipboard()->setText(u"-44"_s);
    QTest::keyClick(form->edYear, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->edYear->text(), u"-44"_s);
    QTest::keyClick(form->edYear, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->edYear->text(), u"2001"_s);
    form->edYear->selectAll();
    QApplication::clipboard()->setText(u"год 1917"_s);
    QTest::keyClick(form->edYear, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(form->edYear->text(), u"2001"_s); // refused whole
    form->edYear->selectAll();
    QTest::keyClick(form->edYear, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(form->edYear->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), u"2001"_s);
    QApplication::clipboard()->setText(u"1917"_s);
    QTest::keyClick(form->edYear, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(form->edYear, Qt::Key_Return);
    QCOMPARE(form->ShownYear(), 1917);
    // A paste through the menu goes through the same check.
    form->edYear->selectAll();
    QApplication::clipboard()->setText(u"19x7"_s);
    form->edYear->paste();
    QCOMPARE(form->edYear->text(), u"1917"_s);
    QVERIFY(!form->edYear->isReadOnly());
}

void TestMainForm::pageKeysStepThroughTime_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("from"); // the control with the focus
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
    QTest::newRow("into the next year")
        << QDate(2026, 12, 16) << u"day"_s << Qt::Key_PageDown << none << 2027 << 1;
    QTest::newRow("back a month") << QDate(2026, 12, 16) << u"ComboMonth"_s << Qt::Key_PageUp
                                  << none << 2026 << 11;
    QTest::newRow("next year") << QDate(2026, 12, 16) << u"edYear"_s << Qt::Key_PageDown << ctrl
                               << 2027 << 12;
    QTest::newRow("previous year")
        << QDate(2026, 3, 16) << u"btnDateNumber"_s << Qt::Key_PageUp << ctrl << 2025 << 3;
    QTest::newRow("over the year 0")
        << QDate(1, 1, 16) << u"rbNewStyle"_s << Qt::Key_PageUp << none << -1 << 12;
    QTest::newRow("a year over the year 0")
        << QDate(1, 5, 16) << u"day"_s << Qt::Key_PageUp << ctrl << -1 << 5;
    QTest::newRow("at the end") << QDate(32767, 12, 16) << u"day"_s << Qt::Key_PageDown << none
                                << 32767 << 12;
    QTest::newRow("a year at the end")
        << QDate(32767, 5, 16) << u"day"_s << Qt::Key_PageDown << ctrl << 32767 << 5;
}

void TestMainForm::pageKeysStepThroughTime()
{
    QFETCH(QDate, start);
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, year);
    QFETCH(int, month);
    open(start);
    QWidget* focus = from == u"day"_s ? cellOfDay(start.day()) : form->findChild<QWidget*>(from);
    QVERIFY(focus);
    focus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus, key, modifiers);
    QCOMPARE(form->ShownYear(), year);
    QCOMPARE(form->ComboMonth->currentIndex(), month - 1);
    QCOMPARE(form->edYear->text(), QString::number(year));
    calendar::TYear expected {};
    calendar::SetDaysCountYearNewStyle(expected, static_cast<std::int16_t>(year));
    verifyGrid(expected.Months[month - 1].FirstWeekDay, expected.Months[month - 1].DaysCount);
    QCOMPARE(form->CurrentDay(), start.day());
}

void TestMainForm::pageKeysKeepTheSelectedDay()
{
    open(QDate(2001, 1, 31));
    QTRY_COMPARE(QApplication::focusWidget(), cellOfDay(31));
    QTest::keyClick(cellOfDay(31), Qt::Key_PageDown);
    // February has no 31st: its last day has the focus, and the 31st stays selected.
    QCOMPARE(QApplication::focusWidget(), cellOfDay(28));
    QCOMPARE(form->CurrentDay(), 31);
    QCOMPARE(dateNumberMessageByButton().value(0), u"Дата: 28.2.2001"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    QCOMPARE(form->CurrentDay(), 31);
    cellOfDay(1)->setFocus(Qt::TabFocusReason); // from the button back to the grid
    QTest::keyClick(cellOfDay(1), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(form->ShownYear(), 2002);
    QCOMPARE(QApplication::focusWidget(), cellOfDay(1));
}

void TestMainForm::pageKeysMoveInAnOpenList()
{
    open(QDate(2001, 5, 10));
    form->ComboMonth->setFocus();
    form->ComboMonth->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_PageDown);
    // The list moves within itself; the grid waits for a choice.
    QCOMPARE(form->gBoxDays->title(), u" Май "_s);
    QCOMPARE(form->ShownYear(), 2001);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

void TestMainForm::dayKeys_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("pageUps"); // Page Up presses before the day key
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QDate>("selected");
    const Qt::KeyboardModifiers none;
    QTest::newRow("Right: a day on")
        << QDate(2001, 5, 10) << 0 << Qt::Key_Right << none << QDate(2001, 5, 11);
    QTest::newRow("Left from the 1st: into April")
        << QDate(2001, 5, 1) << 0 << Qt::Key_Left << none << QDate(2001, 4, 30);
    QTest::newRow("Up: a week back")
        << QDate(2001, 5, 10) << 0 << Qt::Key_Up << none << QDate(2001, 5, 3);
    QTest::newRow("Down: into the next year")
        << QDate(2001, 12, 28) << 0 << Qt::Key_Down << none << QDate(2002, 1, 4);
    QTest::newRow("keypad Down") << QDate(2001, 5, 10) << 0 << Qt::Key_Down
                                 << Qt::KeyboardModifiers(Qt::KeypadModifier) << QDate(2001, 5, 17);
    QTest::newRow("Home") << QDate(2001, 5, 10) << 0 << Qt::Key_Home << none << QDate(2001, 5, 1);
    QTest::newRow("End") << QDate(2001, 2, 10) << 0 << Qt::Key_End << none << QDate(2001, 2, 28);
    QTest::newRow("Ctrl+Home: back to today")
        << QDate(2001, 5, 10) << 14 << Qt::Key_Home << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QDate(2001, 5, 10);
}

void TestMainForm::dayKeys()
{
    QFETCH(QDate, start);
    QFETCH(int, pageUps);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QDate, selected);
    open(start);
    QTRY_COMPARE(QApplication::focusWidget(), cellOfDay(start.day()));
    for (int i = 0; i < pageUps; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCOMPARE(form->ShownYear(), selected.year());
    QCOMPARE(form->ComboMonth->currentIndex(), selected.month() - 1);
    QCOMPARE(form->edYear->text(), QString::number(selected.year()));
    QCOMPARE(form->CurrentDay(), selected.day());
    // The selected day has the focus, its text selected, and a screen reader hears its date.
    QCOMPARE(QApplication::focusWidget(), cellOfDay(selected.day()));
    QCOMPARE(cellOfDay(selected.day())->selectedText(), QString::number(selected.day()));
    QAccessibleInterface* focused
        = QAccessible::queryAccessibleInterface(cellOfDay(selected.day()));
    QVERIFY(focused);
    const QString name = focused->text(QAccessible::Name);
    QVERIFY2(name.contains(u", %1 "_s.arg(selected.day()))
            && name.contains(u" %1 г."_s.arg(selected.year())),
        qPrintable(name));
}

void TestMainForm::dayKeysLeaveOtherControlsAlone()
{
    // In the year box the arrows and Home move the text cursor; Up steps the year.
    open(QDate(2001, 5, 10));
    form->edYear->setFocus();
    form->edYear->setCursorPosition(2);
    QTest::keyClick(form->edYear, Qt::Key_Home);
    QCOMPARE(form->edYear->cursorPosition(), 0);
    QTest::keyClick(form->edYear, Qt::Key_Right);
    QCOMPARE(form->edYear->cursorPosition(), 1);
    QTest::keyClick(form->edYear, Qt::Key_Up);
    QCOMPARE(form->ShownYear(), 2002);
    QCOMPARE(form->CurrentDay(), 10);
    QCOMPARE(form->ComboMonth->currentIndex(), 4);
}

void TestMainForm::todaySelectedInTheShownReckoning_data()
{
    QTest::addColumn<bool>("startOld");
    QTest::addColumn<QString>("switchTo"); // the reckoning's button clicked after the start
    QTest::addColumn<int>("day");
    // 17 December 2026 of the new style is 4 December of the old.
    QTest::newRow("opened in the old style") << true << QString() << 4;
    QTest::newRow("switched to the old style") << false << u"rbOldStyle"_s << 4;
    QTest::newRow("switched back to the new style") << true << u"rbNewStyle"_s << 17;
}

void TestMainForm::todaySelectedInTheShownReckoning()
{
    QFETCH(bool, startOld);
    QFETCH(QString, switchTo);
    QFETCH(int, day);
    const QDate today(2026, 12, 17);
    // As the command line opens the window: today's month and day, in the reckoning asked for.
    form = std::make_unique<TMainForm>(today.year(), today.month(), today.day(),
        startOld ? TMainForm::TStyle::Old : TMainForm::TStyle::New, today);
    QVERIFY(showActive(form.get()));
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    if (!switchTo.isEmpty()) {
        cellOfDay(10)->setFocus(Qt::TabFocusReason); // another day selected before the switch
        QTest::mouseClick(form->findChild<QRadioButton*>(switchTo), Qt::LeftButton);
    }
    QCOMPARE(form->CurrentDay(), day);
    QCOMPARE(dateNumberMessageByButton().value(0), u"Дата: %1.12.2026"_s.arg(day));
}

void TestMainForm::todayIsFramed_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("oldStyle");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("day");
    // 16 December 2026 of the new style is 3 December of the old; the 20th is a Sunday. The
    // 16th sits where 11 November is in the grid of the month before.
    const QDate wednesday(2026, 12, 16);
    QTest::newRow("new style") << wednesday << false << QString() << 16;
    QTest::newRow("old style") << wednesday << true << QString() << 3;
    QTest::newRow("Sunday") << QDate(2026, 12, 20) << false << QString() << 20;
    QTest::newRow("marked day") << wednesday << false << u"[Декабрь]\nBlueDates=16\n"_s << 16;
    QTest::newRow("cell coloured a month before")
        << wednesday << false << u"[Ноябрь]\nLimeDates=11\n"_s << 16;
}

void TestMainForm::todayIsFramed()
{
    QFETCH(QDate, today);
    QFETCH(bool, oldStyle);
    QFETCH(QString, marks);
    QFETCH(int, day);
    writeMarks(marks);
    open(today);
    if (oldStyle)
        QTest::mouseClick(form->rbOldStyle, Qt::LeftButton);
    // To November and back: today's cell has shown whatever November puts there.
    pickMonth(10);
    pickMonth(11);
    // With the focus elsewhere, the frame is there, in the full selection colour whatever the
    // cell's own colour; no other cell has it.
    form->btnAbout->setFocus();
    const QColor frame = form->palette().color(QPalette::Active, QPalette::Highlight);
    const auto framed = [&frame](QLineEdit* cell) {
        const QImage image = cell->grab().toImage();
        const int last = image.width() - 1;
        for (const QPoint corner : { QPoint(0, 0), QPoint(last, 0), QPoint(0, last),
                 QPoint(last, last), QPoint(last / 2, 0), QPoint(0, last / 2), QPoint(1, 1),
                 QPoint(last - 1, last / 2) }) {
            if (QColor(image.pixel(corner)) != frame)
                return false;
        }
        return true;
    };
    for (int d = 1; d <= 31; ++d)
        QVERIFY2(framed(cellOfDay(d)) == (d == day), qPrintable(QString::number(d)));
    // Another month has no today.
    pickMonth(10);
    for (int d = 1; d <= 30; ++d)
        QVERIFY2(!framed(cellOfDay(d)), qPrintable(QString::number(d)));
}

void TestMainForm::selectionDrawnOneWay()
{
    // The 9th of December 2026 sits where 4 November is in the grid of the month before.
    writeMarks(u"[Ноябрь]\nBlueDates=4\n"_s);
    open(QDate(2026, 12, 16));
    const auto selected = [this] {
        QLineEdit* ninth = cellOfDay(9);
        form->btnAbout->setFocus();
        ninth->setFocus(Qt::TabFocusReason);
        [&] { QCOMPARE(ninth->selectedText(), u"9"_s); }();
        return ninth->grab().toImage();
    };
    const QImage fresh = selected();
    // The same day, selected again after its cell showed a blue day: drawn the same.
    pickMonth(10);
    pickMonth(11);
    QCOMPARE(selected(), fresh);
    // A selection is drawn at all: the cell selected differs from the cell left alone.
    form->btnAbout->setFocus();
    QVERIFY(cellOfDay(9)->grab().toImage() != fresh);
}

void TestMainForm::selectedDayKeepsItsColour()
{
    writeMarks(u"[Май]\nBlueDates=9\n"_s);
    open(QDate(2001, 5, 1));
    // The 6th is a Sunday, red; the 9th is marked blue. Selected, each keeps its colour.
    for (const auto& [day, colour] : { std::pair(6, red), std::pair(9, blue) }) {
        QLineEdit* day_ = cellOfDay(day);
        day_->setFocus(Qt::TabFocusReason);
        QCOMPARE(day_->selectedText(), QString::number(day));
        const QImage image = day_->grab().toImage();
        int ofColour = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel(image.pixel(x, y));
                ofColour += qAbs(pixel.red() - colour.red()) < 60
                    && qAbs(pixel.green() - colour.green()) < 60
                    && qAbs(pixel.blue() - colour.blue()) < 60;
            }
        }
        QVERIFY2(ofColour >= 4, qPrintable(QString::number(day)));
    }
}

void TestMainForm::stepFromTypedZero()
{
    // After a step down the last refresh came from the down arrow: a step from a typed 0 then
    // starts at -1; after Enter it starts at 1.
    open(QDate(5, 1, 1));
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QCOMPARE(form->ShownYear(), 4);
    form->edYear->setText(u"0"_s);
    QTest::mouseClick(arrow("downButton"), Qt::LeftButton);
    QCOMPARE(form->ShownYear(), -2);

    form->edYear->setText(u"0"_s);
    QTest::keyClick(form->edYear, Qt::Key_Return); // applies 1 with the up arrow
    form->edYear->setText(u"0"_s);
    QTest::mouseClick(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(form->ShownYear(), 2);
}

void TestMainForm::reckoningSwitch_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("gregorianFirst");
    QTest::addColumn<int>("julianFirst");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("gregorianLength");
    QTest::addColumn<QString>("julianLength");
    QTest::newRow("October 1582") << QDate(1582, 10, 1) << 4 << 0 << 31 << u"365"_s << u"365"_s;
    QTest::newRow("February 1900") << QDate(1900, 2, 1) << 3 << 1 << 28 << u"365"_s << u"366"_s;
}

void TestMainForm::reckoningSwitch()
{
    QFETCH(QDate, today);
    QFETCH(int, gregorianFirst);
    QFETCH(int, julianFirst);
    QFETCH(int, days);
    QFETCH(QString, gregorianLength);
    QFETCH(QString, julianLength);
    open(today);
    verifyGrid(gregorianFirst, days);
    QCOMPARE(form->lYearDaysCnt->text(), gregorianLength);
    QTest::mouseClick(form->rbOldStyle, Qt::LeftButton);
    verifyGrid(julianFirst, days + (julianLength == u"366"_s && days == 28 ? 1 : 0));
    QCOMPARE(form->lYearDaysCnt->text(), julianLength);
    QTest::mouseClick(form->rbNewStyle, Qt::LeftButton);
    verifyGrid(gregorianFirst, days);
}

void TestMainForm::longMonthReachesSixthRow()
{
    open(QDate(2023, 1, 1)); // 1 January 2023 is a Sunday
    QCOMPARE(cell(6, 0)->text(), u"1"_s);
    QCOMPARE(cell(1, 5)->text(), u"31"_s);
    QCOMPARE(cell(2, 5)->text(), QString());
    QCOMPARE(form->gBoxDays->title(), u" Январь "_s);
}

void TestMainForm::marks_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<bool>("folder"); // a folder named reddates.ini instead of a file
    QTest::addColumn<int>("month");
    QTest::addColumn<Marks>("marks");

    const QByteArray example = cp1251(u"[Январь]\r\nRedDates=1,7\r\nBlueDates=25\r\n"
                                      "[Май]\r\nRedDates=1,2,9\r\nFuchsiaDates=9\r\n"_s);
    QTest::newRow("example, January")
        << example << false << 0 << Marks { { 1, red }, { 7, red }, { 25, blue } };
    QTest::newRow("example, May: later colour wins")
        << example << false << 4 << Marks { { 1, red }, { 2, red }, { 9, fuchsia } };
    QTest::newRow("example, June: only Sundays") << example << false << 5 << Marks {};
    QTest::newRow("lower-case section, every colour")
        << cp1251(u"[январь]\nRedDates=1\nBlueDates=2\nLimeDates=3\nAquaDates=4\n"
                  "FuchsiaDates=5\nBlueDates=6\n"_s)
        << false << 0
        << Marks { { 1, red }, { 2, blue }, { 3, lime }, { 4, aqua }, { 5, fuchsia } };
    QTest::newRow("utf-8 file, marked Sunday")
        << u"[Июль]\nAquaDates=1,13\nBlueDates=07, 8\n"_s.toUtf8() << false << 6
        << Marks { { 1, aqua }, { 13, aqua } }; // 07 and " 8" match no cell
    QTest::newRow("no file") << QByteArray() << false << 0 << Marks {};
    QTest::newRow("folder of that name") << QByteArray() << true << 0 << Marks {};
}

void TestMainForm::marks()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(int, month);
    QFETCH(Marks, marks);
    const QString path = marksDir.filePath(u"reddates.ini"_s);
    if (folder)
        QVERIFY(QDir().mkdir(path));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    open(QDate(2001, month + 1, 1));
    for (const bool julian : { false, true }) {
        if (julian)
            QTest::mouseClick(form->rbOldStyle, Qt::LeftButton);
        const auto& record = form->Year.Months[month];
        for (int day = 1; day <= record.DaysCount; ++day) {
            const int column = (day - 1 + record.FirstWeekDay) % 7;
            const QColor expected = marks.value(day, column == 6 ? red : windowText());
            QVERIFY2(colorOf(cellOfDay(day)) == expected, qPrintable(QString::number(day)));
        }
    }
}

void TestMainForm::usersMarksUntilOnesBesideTheProgram()
{
    // The user's configuration folder in a folder of the test's own, for this test only.
    QTemporaryDir config;
    QVERIFY(config.isValid());
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const char* name : { "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS" }) {
        saved.emplace_back(
            name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    const auto restore = qScopeGuard([&saved] {
        for (const auto& [name, value] : saved)
            value ? qputenv(name, *value) : qunsetenv(name);
    });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.filePath(u"home"_s)));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config.filePath(u"system"_s)));
    QVERIFY(QDir().mkpath(config.filePath(u"home/dalvorin"_s)));
    QFile users(config.filePath(u"home/dalvorin/reddates.ini"_s));
    QVERIFY(users.open(QIODevice::WriteOnly));
    users.write(u"[Май]\nBlueDates=2\n"_s.toUtf8());
    users.close();

    open(QDate(2001, 5, 1)); // nothing beside the program
    QCOMPARE(colorOf(cellOfDay(2)), blue);
    writeMarks(u"[Май]\nLimeDates=3\n"_s);
    QCOMPARE(colorOf(cellOfDay(3)), windowText()); // not before the next redraw
    QTest::mouseClick(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(colorOf(cellOfDay(3)), lime);
    // The file beside the program, in a folder that takes new files, is read alone (portable).
    QCOMPARE(colorOf(cellOfDay(2)), windowText());
}

void TestMainForm::clearMonthKeepsSundayRed()
{
    writeMarks(u"[Май]\nBlueDates=1,2,3,4,5,6,7\n"_s);
    open(QDate(2001, 5, 1));
    QCOMPARE(colorOf(cellOfDay(6)), blue); // 6 May 2001 is a Sunday
    form->ClearMonth();
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            QVERIFY(cell(c, r)->text().isEmpty());
            QCOMPARE(colorOf(cell(c, r)), c == 6 ? red : windowText());
        }
    }
}

void TestMainForm::followsApplicationPalette()
{
    writeMarks(u"[Май]\nBlueDates=1\n"_s);
    open(QDate(2001, 5, 1));

    // Another desktop theme: the cells take its colours, marks and the Sunday red stay.
    const QPalette before = QApplication::palette();
    QPalette theme = before;
    theme.setColor(QPalette::Text, QColor(0x20, 0x60, 0x20));
    theme.setColor(QPalette::Base, QColor(0xFF, 0xF8, 0xD0));
    QApplication::setPalette(theme);
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QCOMPARE(windowText(), QColor(0x20, 0x60, 0x20));
    QTRY_COMPARE(colorOf(cellOfDay(2)), windowText()); // the change reaches windows as an event
    QCOMPARE(colorOf(cellOfDay(1)), blue);
    QCOMPARE(colorOf(cellOfDay(6)), red); // a Sunday
    for (const int day : { 1, 2, 6 })
        QCOMPARE(cellOfDay(day)->palette().color(QPalette::Base), QColor(0xFF, 0xF8, 0xD0));
    // The next redraw uses the new colours too.
    QTest::mouseClick(arrow("upButton"), Qt::LeftButton);
    QCOMPARE(colorOf(cellOfDay(2)), windowText());
}

void TestMainForm::dayNumbersFitTheirCells()
{
    // A line edit scrolls its text when it does not fit, and then the cursor travels less
    // than the text's width from its start to its end.
    open(QDate(2001, 1, 1));
    for (int day = 1; day <= 31; ++day) {
        QLineEdit* edit = cellOfDay(day);
        edit->setCursorPosition(0);
        const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        edit->setCursorPosition(edit->text().size());
        const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const int width = edit->fontMetrics().horizontalAdvance(edit->text());
        QVERIFY2(end - start == width && start >= 0 && end < edit->width(),
            qPrintable(
                u"day %1: cursor from %2 to %3, text width %4"_s.arg(day).arg(start).arg(end).arg(
                    width)));
    }
}

void TestMainForm::dateNumberMessage_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("shownYear");
    QTest::addColumn<int>("pickMonth"); // -1: keep
    QTest::addColumn<QString>("message");
    QTest::newRow("29 February 2000")
        << QDate(2000, 2, 29) << 2000 << -1 << u"Дата: 29.2.2000\n\rЧисло дня: 6"_s;
    QTest::newRow("31 December 2001")
        << QDate(2001, 12, 31) << 2001 << -1 << u"Дата: 31.12.2001\n\rЧисло дня: 1"_s;
    QTest::newRow("7 March 2001") << QDate(2001, 3, 7) << 2001 << -1
                                  << u"Дата: 7.3.2001\n\rЧисло дня: 4"_s;
    QTest::newRow("year before 1: digits without the sign")
        << QDate(2001, 3, 7) << -44 << -1 << u"Дата: 7.3.-44\n\rЧисло дня: 9"_s;
    QTest::newRow("day 31, then February: its last day")
        << QDate(2001, 1, 31) << 2001 << 1 << u"Дата: 28.2.2001\n\rЧисло дня: 6"_s;
}

void TestMainForm::dateNumberMessage()
{
    QFETCH(QDate, today);
    QFETCH(int, shownYear);
    QFETCH(int, pickMonth);
    QFETCH(QString, message);
    open(today);
    if (shownYear != today.year()) {
        form->udYear->setPosition(shownYear);
        QTest::keyClick(form->edYear, Qt::Key_Return);
    }
    if (pickMonth >= 0)
        this->pickMonth(pickMonth);
    // Unapplied text in the year box is not the shown year.
    form->edYear->setText(u"0"_s);
    QCOMPARE(form->DateNumberMessage(), message);
    // The line feed and carriage return make one line break, as on the platform the message
    // was written for: two lines, no empty one between.
    QCOMPARE(dateNumberMessageByButton(), message.split(u"\n\r"_s));
    QTRY_COMPARE(QApplication::focusWidget(), form->btnDateNumber);
}

void TestMainForm::clickedDayIsReported()
{
    open(QDate(2001, 3, 7));
    QTest::mouseClick(cellOfDay(23), Qt::LeftButton);
    QCOMPARE(form->CurrentDay(), 23);
    QTest::mouseClick(cell(0, 0), Qt::LeftButton); // empty: March 2001 starts on a Thursday
    QCOMPARE(form->CurrentDay(), 23);
    QVERIFY(cellOfDay(23)->isReadOnly());
    QCOMPARE(
        dateNumberMessageByButton(), (QStringList { u"Дата: 23.3.2001"_s, u"Число дня: 2"_s }));
}

void TestMainForm::focusLeavingYearBoxLeavesItEditable_data()
{
    QTest::addColumn<Qt::Key>("key"); // pressed in the year box; its key-up goes elsewhere
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("click"); // the focus leaves by a click on a day instead of the key
    QTest::newRow("Tab") << Qt::Key_Tab << Qt::KeyboardModifiers() << false;
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << false;
    QTest::newRow("Alt held, click away")
        << Qt::Key_Alt << Qt::KeyboardModifiers(Qt::AltModifier) << true;
}

void TestMainForm::focusLeavingYearBoxLeavesItEditable()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, click);
    open(QDate(2001, 1, 10));
    form->edYear->setFocus();
    form->edYear->selectAll();
    QTest::keyClicks(form->edYear, u"19"_s);
    QTest::keyPress(form->edYear, key, modifiers);
    if (click)
        QTest::mouseClick(cellOfDay(3), Qt::LeftButton);
    QVERIFY(QApplication::focusWidget() != form->edYear);
    QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
    QVERIFY(!form->edYear->isReadOnly());
    // Back in the box, which shows the year of the grid again, every digit typed arrives.
    QCOMPARE(form->edYear->text(), u"2001"_s);
    QTest::mouseClick(form->edYear, Qt::LeftButton);
    form->edYear->selectAll();
    QTest::keyClicks(form->edYear, u"1956"_s);
    QCOMPARE(form->edYear->text(), u"1956"_s);
}

void TestMainForm::returningToWindowKeepsSelectedDay()
{
    open(QDate(2001, 1, 7));
    QTest::mouseClick(cellOfDay(15), Qt::LeftButton);
    QCOMPARE(form->CurrentDay(), 15);
    pickMonth(1); // the focused cell now shows another day of February
    QLineEdit* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(focused && focused->text() != u"15"_s);

    // Another window takes the activation, then this one gets it back.
    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    QVERIFY(showActive(&other));
    QVERIFY(showActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), focused);
    // A popup opens over the cell and closes; the focus comes back to the cell.
    QMenu menu(form.get());
    menu.addAction(u"x"_s);
    QTimer::singleShot(100, &menu, &QMenu::close);
    menu.exec(focused->mapToGlobal(QPoint(2, 2)));
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    QCOMPARE(form->CurrentDay(), 15);
    QCOMPARE(dateNumberMessageByButton().value(0), u"Дата: 15.2.2001"_s);
}

void TestMainForm::enterOnFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opens"); // the class of the modal window it opens
    QTest::newRow("date number") << u"btnDateNumber"_s << u"QMessageBox"_s;
    QTest::newRow("export") << u"btnSaveTo"_s << u"TSaveToForm"_s;
    QTest::newRow("about") << u"btnAbout"_s << u"TFormAbout"_s;
}

void TestMainForm::enterOnFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(QString, opens);
    open(QDate(2001, 3, 7));
    auto* pushButton = form->findChild<QPushButton*>(button);
    QVERIFY(pushButton);
    // No button is the window's default: Enter in the year box applies the year.
    form->edYear->setFocus();
    QTest::keyClick(form->edYear, Qt::Key_Return);
    for (const auto* any : form->findChildren<QPushButton*>())
        QVERIFY(!any->isDefault());

    pushButton->setFocus(Qt::TabFocusReason);
    QString opened;
    answerNextModal([&opened](QWidget* modal) {
        opened = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    QTest::keyClick(pushButton, Qt::Key_Return);
    QCOMPARE(opened, opens);
    QTRY_COMPARE(QApplication::focusWidget(), pushButton);
}

void TestMainForm::errorBoxFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets one")
        << u"Cannot create file a.cal"_s << u"Cannot create file a.cal."_s;
    QTest::newRow("full stop kept") << u"Stream write error."_s << u"Stream write error."_s;
    QTest::newRow("'!' sorts before '.'") << u"Stop!"_s << u"Stop!"_s;
    QTest::newRow("'?' sorts after '.'") << u"Why?"_s << u"Why?."_s;
    QTest::newRow("Cyrillic letter") << u"Ошибка"_s << u"Ошибка."_s;
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TestMainForm::errorBoxFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(platform::ErrorBoxText(message), shown);
}

void TestMainForm::errorInHandlerShowsBoxAndGoesOn_data()
{
    QTest::addColumn<bool>("guarded"); // through a guarded handler, or caught by notify()
    QTest::newRow("guarded handler") << true;
    QTest::newRow("event handler, caught by the application") << false;
}

namespace {
// An object whose event handler fails, as any handler may.
class FailingObject : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw platform::Error(u"Cannot create file x"_s);
        return QObject::event(e);
    }
};
} // namespace

void TestMainForm::errorInHandlerShowsBoxAndGoesOn()
{
    QFETCH(bool, guarded);
    open(QDate(2001, 1, 1));
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        icon = box->icon();
        QCOMPARE(box->windowTitle(), u"Dalvorin"_s);
        box->button(QMessageBox::Ok)->click();
    });
    if (guarded) {
        auto* trap = new QPushButton(form.get());
        connect(trap, &QPushButton::clicked, trap,
            platform::Guarded([] { throw platform::Error(u"Cannot create file x"_s); }));
        trap->show();
        QTest::mouseClick(trap, Qt::LeftButton);
    } else {
        FailingObject failing;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&failing, &event);
    }
    QCOMPARE(text, u"Cannot create file x."_s);
    QCOMPARE(icon, QMessageBox::Critical);
    // The program goes on: the window still answers.
    QTest::mouseClick(form->rbOldStyle, Qt::LeftButton);
    QCOMPARE(form->rgStyleItems->checkedId(), 1);
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainform.moc"
