// What the window says about its days: the tooltips of the day cells and the year box, and
// what a screen reader is told through Qt's accessibility interface.
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "SaveTo.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <memory>

using namespace Qt::StringLiterals;

class TestDayTexts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> form;
    QTemporaryDir marksDir;
    QDate today { 1999, 6, 15 }; // a day none of the months shown is about, unless a test says

    void open(int year, int month, TMainForm::TStyle style, const QByteArray& marks = {})
    {
        QFile file(marksDir.filePath(u"reddates.ini"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(marks);
        file.close();
        form = std::make_unique<TMainForm>(year, month, 1, style, today);
        form->MarksFileName = file.fileName();
        form->udYearClick(platform::TUpDown::Button::Up); // the marks from the test's file
        QVERIFY(showActive(form.get()));
    }
    QLineEdit* cellOfDay(int day) const
    {
        const int p = day - 1 + form->Year.Months[form->ComboMonth->currentIndex()].FirstWeekDay;
        return form->DayEdits[p % 7][p / 7];
    }
    // Hovers the widget as the mouse does and returns the tooltip that shows, or empty.
    static QString hover(QWidget* widget)
    {
        QToolTip::hideText();
        const QPoint at = widget->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    static QString accessible(QObject* object, QAccessible::Text text)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        return face ? face->text(text) : u"<no interface>"_s;
    }

private slots:
    void initTestCase() { QVERIFY(marksDir.isValid()); }
    void cleanup()
    {
        QToolTip::hideText();
        form.reset();
    }
    void dayTexts_data();
    void dayTexts();
    void emptyCellSaysItIsEmpty();
    void yearToolTip_data();
    void yearToolTip();
    void everyControlHasARussianName();
    void controlsSayWhatTheyShow();
    void todayIsSaid_data();
    void todayIsSaid();
    void namesFollowTheGrid();
    void shippedFeasts_data();
    void shippedFeasts();
};

void TestDayTexts::dayTexts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<TMainForm::TStyle>("style");
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("name");
    const auto New = TMainForm::TStyle::New;
    const auto Old = TMainForm::TStyle::Old;
    QTest::newRow("new style") << 2001 << 1 << New << QByteArray() << 7
                               << u"Воскресенье, 7 января 2001 г.\n"
                                  u"По старому стилю: 25 декабря 2000 г."_s
                               << u"Воскресенье, 7 января 2001 г."_s;
    QTest::newRow("old style") << 2000 << 12 << Old << QByteArray() << 25
                               << u"Воскресенье, 25 декабря 2000 г.\n"
                                  u"По новому стилю: 7 января 2001 г."_s
                               << u"Воскресенье, 25 декабря 2000 г."_s;
    QTest::newRow("before year 1") << -44 << 3 << Old << QByteArray() << 15
                                   << u"Среда, 15 марта 44 г. до н. э.\n"
                                      u"По новому стилю: 13 марта 44 г. до н. э."_s
                                   << u"Среда, 15 марта 44 г. до н. э."_s;
    QTest::newRow("marked day") << 2001 << 5 << New << "[Май]\nFuchsiaDates=9\n"_ba << 9
                                << u"Среда, 9 мая 2001 г.\nПо старому стилю: 26 апреля 2001 г.\n"
                                   u"Отмечен пурпурным"_s
                                << u"Среда, 9 мая 2001 г., отмечен пурпурным"_s;
    // Sunday's red is the column's: no mark to speak of.
    QTest::newRow("unmarked Sunday") << 2001 << 5 << New << "[Май]\nFuchsiaDates=9\n"_ba << 6
                                     << u"Воскресенье, 6 мая 2001 г.\n"
                                        u"По старому стилю: 23 апреля 2001 г."_s
                                     << u"Воскресенье, 6 мая 2001 г."_s;
    QTest::newRow("other reckoning past the range")
        << 32767 << 12 << Old << QByteArray() << 31
        << u"Суббота, 31 декабря 32767 г.\nПо новому стилю: вне диапазона календаря"_s
        << u"Суббота, 31 декабря 32767 г."_s;
}

void TestDayTexts::dayTexts()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(TMainForm::TStyle, style);
    QFETCH(QByteArray, marks);
    QFETCH(int, day);
    QFETCH(QString, toolTip);
    QFETCH(QString, name);
    // Years are written in plain digits whatever the locale groups them with.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    open(year, month, style, marks);
    QLineEdit* cell = cellOfDay(day);

    QCOMPARE(hover(cell), toolTip);
    // The same by the keyboard, on the focused cell.
    QToolTip::hideText();
    cell->setFocus();
    QTest::keyClick(cell, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), toolTip);

    QCOMPARE(accessible(cell, QAccessible::Name), name);
    QCOMPARE(accessible(cell, QAccessible::Description), toolTip.split(u'\n').at(1));
    QCOMPARE(accessible(cell, QAccessible::Value), QString::number(day));
    // The number stays readable as the cell's text, for a braille display.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(cell);
    QVERIFY(face && face->textInterface());
    const int count = face->textInterface()->characterCount();
    QCOMPARE(face->textInterface()->text(0, count), QString::number(day));
}

void TestDayTexts::emptyCellSaysItIsEmpty()
{
    open(2001, 5, TMainForm::TStyle::New); // 1 May 2001 is a Tuesday: Monday's cell is empty
    QLineEdit* empty = form->DayEdits[0][0];
    QVERIFY(empty->text().isEmpty());
    QCOMPARE(hover(empty), QString());
    QCOMPARE(accessible(empty, QAccessible::Name), u"Пустая клетка"_s);
    QCOMPARE(accessible(empty, QAccessible::Description), QString());
}

void TestDayTexts::yearToolTip_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("from year 1") << 2001 << u"2001 г. н. э."_s;
    QTest::newRow("before year 1") << -44 << u"44 г. до н. э. (астрономический год \u221243)"_s;
    QTest::newRow("the year before 1") << -1 << u"1 г. до н. э. (астрономический год 0)"_s;
    QTest::newRow("the last year") << 32767 << u"32767 г. н. э."_s;
}

void TestDayTexts::yearToolTip()
{
    QFETCH(int, year);
    QFETCH(QString, toolTip);
    open(year, 1, TMainForm::TStyle::New);
    QCOMPARE(hover(form->edYear), toolTip);
}

void TestDayTexts::everyControlHasARussianName()
{
    open(2001, 1, TMainForm::TStyle::New);
    const QRegularExpression russian(u"^[А-ЯЁ][а-яёА-ЯЁ0-9 ,.:]+$"_s);
    QWidgetList controls;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->isVisible()
            && (widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton*>(widget)
                || qobject_cast<QGroupBox*>(widget) || qobject_cast<platform::TUpDown*>(widget)))
            controls.append(widget);
    }
    QVERIFY(controls.size() > 42); // the cells and the rest
    for (QWidget* control : std::as_const(controls)) {
        const QString name = accessible(control, QAccessible::Name);
        QVERIFY2(russian.match(name).hasMatch(),
            qPrintable(control->objectName() + u": \""_s + name + u'"'));
    }
    auto* up = form->udYear->findChild<QWidget*>(u"upButton"_s);
    auto* down = form->udYear->findChild<QWidget*>(u"downButton"_s);
    QVERIFY(up && down);
    QCOMPARE(accessible(up, QAccessible::Name), u"Следующий год"_s);
    QCOMPARE(accessible(down, QAccessible::Name), u"Предыдущий год"_s);
    QCOMPARE(accessible(form->gBoxDays, QAccessible::Name), u"Дни месяца"_s);
}

void TestDayTexts::controlsSayWhatTheyShow()
{
    open(2001, 1, TMainForm::TStyle::New);
    // The year box is described as its tooltip says, and Ctrl+F1 shows that tooltip.
    QCOMPARE(accessible(form->edYear, QAccessible::Description), u"2001 г. н. э."_s);
    form->edYear->setFocus();
    QToolTip::hideText();
    QTest::keyClick(form->edYear, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), u"2001 г. н. э."_s);
    QVERIFY(!form->edYear->isReadOnly());
    QTest::mouseClick(form->udYear->findChild<QWidget*>(u"downButton"_s), Qt::LeftButton);
    QCOMPARE(accessible(form->edYear, QAccessible::Description), u"2000 г. н. э."_s);

    // The year's length is one text, caption first; the number alone is not gone through.
    QCOMPARE(accessible(form->lYearLeap, QAccessible::Name), u"Дней в году: 366"_s);
    QAccessibleInterface* number = QAccessible::queryAccessibleInterface(form->lYearDaysCnt);
    QVERIFY(number && number->state().invisible);

    // The month list is named by what it is; its value is the month it shows.
    QCOMPARE(accessible(form->ComboMonth, QAccessible::Name), u"Месяц"_s);
    QCOMPARE(accessible(form->ComboMonth, QAccessible::Value), u"Январь"_s);
    form->ComboMonth->setCurrentIndex(2);
    emit form->ComboMonth->activated(2);
    QCOMPARE(accessible(form->ComboMonth, QAccessible::Value), u"Март"_s);

    // The window is a window, not a filler.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);

    // The export group is named by its word, without the caption's blanks.
    TSaveToForm dialog(form.get());
    QCOMPARE(accessible(dialog.rgOrientation, QAccessible::Name), u"Ориентация"_s);
}

void TestDayTexts::todayIsSaid_data()
{
    QTest::addColumn<TMainForm::TStyle>("style");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("name");
    // 16 December 2026 of the new style is 3 December of the old.
    QTest::newRow("new style") << TMainForm::TStyle::New << 16
                               << u"Среда, 16 декабря 2026 г., сегодня"_s;
    QTest::newRow("old style") << TMainForm::TStyle::Old << 3
                               << u"Среда, 3 декабря 2026 г., сегодня"_s;
}

void TestDayTexts::todayIsSaid()
{
    QFETCH(TMainForm::TStyle, style);
    QFETCH(int, day);
    QFETCH(QString, name);
    today = QDate(2026, 12, 16);
    const auto restore = qScopeGuard([this] { today = QDate(1999, 6, 15); });
    open(2026, 12, style, "[Декабрь]\nBlueDates=17\n"_ba);
    QCOMPARE(accessible(cellOfDay(day), QAccessible::Name), name);
    // The next day is only itself, with its mark.
    QVERIFY(!accessible(cellOfDay(day + 1), QAccessible::Name).contains(u"сегодня"_s));
    // Another month has no today.
    form->ComboMonth->setCurrentIndex(10);
    emit form->ComboMonth->activated(10);
    QVERIFY(!accessible(cellOfDay(day), QAccessible::Name).contains(u"сегодня"_s));
}

// A screen reader keeps what it has read; when the grid shows another month it must hear
// that every cell's name changed, and then read the new dates.
namespace {
QSet<QObject*> namesChanged;
void noteNameChange(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::NameChanged)
        namesChanged.insert(event->object());
}
} // namespace

void TestDayTexts::namesFollowTheGrid()
{
    open(2001, 1, TMainForm::TStyle::New);
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000); // once Qt has reached the bus
    QAccessible::installUpdateHandler(noteNameChange);
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
    QLineEdit* cell = form->DayEdits[6][0]; // Sunday of the first week
    QCOMPARE(accessible(cell, QAccessible::Name), u"Воскресенье, 7 января 2001 г."_s);

    const auto everyCellTold = [this] {
        for (const auto& column : form->DayEdits) {
            for (QLineEdit* each : column) {
                if (!namesChanged.contains(each))
                    return false;
            }
        }
        return true;
    };
    namesChanged.clear();
    form->rbOldStyle->click();
    QVERIFY(everyCellTold());
    // 1 January 2001 of the old style is 14 January of the new, a Sunday.
    QCOMPARE(accessible(cell, QAccessible::Name), u"Воскресенье, 1 января 2001 г."_s);
    QCOMPARE(accessible(cell, QAccessible::Description), u"По новому стилю: 14 января 2001 г."_s);

    namesChanged.clear();
    form->ComboMonth->setCurrentIndex(1);
    emit form->ComboMonth->activated(1);
    QVERIFY(everyCellTold());
    QCOMPARE(accessible(cell, QAccessible::Name), u"Воскресенье, 5 февраля 2001 г."_s);
}

int main(int argc, char* argv[])
{
    // Run with the accessibility bus up (tests/with-a11y-bus.sh), as when a screen reader
    // runs: Qt then tells the bus of changes.
    platform::TApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    TestDayTexts test;
    return QTest::qExec(&test, argc, argv);
}

void TestDayTexts::shippedFeasts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<TMainForm::TStyle>("style");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("name");
    const auto New = TMainForm::TStyle::New;
    const auto Old = TMainForm::TStyle::Old;
    // Christmas is 25 December old style in both views; the new style's 7 January is also a
    // red holiday, and the later colour, the feast's blue, wins.
    QTest::newRow("Christmas, new style")
        << 2025 << 1 << New << 7
        << u"Вторник, 7 января 2025 г.\nРождество Христово\nПо старому стилю: 25 декабря 2024 г.\n"
           u"Отмечен синим"_s
        << u"Вторник, 7 января 2025 г., Рождество Христово, отмечен синим"_s;
    QTest::newRow("Christmas, old style")
        << 2024 << 12 << Old << 25
        << u"Вторник, 25 декабря 2024 г.\nРождество Христово\nПо новому стилю: 7 января 2025 г.\n"
           u"Отмечен синим"_s
        << u"Вторник, 25 декабря 2024 г., Рождество Христово, отмечен синим"_s;
    QTest::newRow("Pascha, new style")
        << 2025 << 4 << New << 20
        << u"Воскресенье, 20 апреля 2025 г.\nПасха\nПо старому стилю: 7 апреля 2025 г.\n"
           u"Отмечен синим"_s
        << u"Воскресенье, 20 апреля 2025 г., Пасха, отмечен синим"_s;
    QTest::newRow("Pascha, old style")
        << 2025 << 4 << Old << 7
        << u"Воскресенье, 7 апреля 2025 г.\nПасха\nПо новому стилю: 20 апреля 2025 г.\n"
           u"Отмечен синим"_s
        << u"Воскресенье, 7 апреля 2025 г., Пасха, отмечен синим"_s;
    // Victory Day is a date of the new style: the old style shows it on 26 April.
    QTest::newRow("Victory Day, old style")
        << 2025 << 4 << Old << 26
        << u"Пятница, 26 апреля 2025 г.\nДень Победы\nПо новому стилю: 9 мая 2025 г.\n"
           u"Отмечен красным"_s
        << u"Пятница, 26 апреля 2025 г., День Победы, отмечен красным"_s;
}

// The marks file Dalvorin ships: the feasts and holidays in their colours and with their names,
// on the days of whichever reckoning is shown.
void TestDayTexts::shippedFeasts()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(TMainForm::TStyle, style);
    QFETCH(int, day);
    QFETCH(QString, toolTip);
    QFETCH(QString, name);
    QFile shipped(QStringLiteral(DALVORIN_SHIPPED_DATA "/reddates.ini"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    open(year, month, style, shipped.readAll());
    QLineEdit* cell = cellOfDay(day);

    QCOMPARE(hover(cell), toolTip);
    QCOMPARE(accessible(cell, QAccessible::Name), name);
    QCOMPARE(accessible(cell, QAccessible::Description), toolTip.split(u'\n').at(2));
    const QColor colour = toolTip.endsWith(u"синим"_s) ? QColor(0, 0, 255) : QColor(255, 0, 0);
    QCOMPARE(cell->palette().color(QPalette::Text), colour);
}

#include "tst_daytexts.moc"
