// Marking days from the window: the context menu of a day cell, opened by the mouse or the
// keyboard, and what a choice does to the cell and to the bytes of the marks file.
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QColor blue(0, 0, 255), aqua(0, 255, 255), fuchsia(255, 0, 255);

QByteArray cp1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    return encoder.encode(text);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What the menu offered when it opened.
struct MenuSeen
{
    QStringList texts; // "-" for a separator
    QString checked; // the text of the checked colour, empty for none
    bool unmarkEnabled = false;
    bool swatches = false; // every colour has an icon
};

// Waits for the day menu to pop up, notes what it offers, and chooses the item with the given
// text: by the mouse, or by the arrow keys and Enter. Empty text closes it with Escape.
// The timer belongs to the caller, who keeps it for as long as seen lives.
void answerMenu(QTimer* timer, MenuSeen* seen, const QString& choice, bool byKeys)
{
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        QAction* chosen = nullptr;
        int step = 0; // arrow presses from nothing highlighted to the choice
        int enabledSoFar = 0;
        seen->swatches = true;
        for (QAction* action : menu->actions()) {
            seen->texts << (action->isSeparator() ? u"-"_s : action->text());
            if (action->isChecked())
                seen->checked = action->text();
            if (action->text() == u"Снять отметку")
                seen->unmarkEnabled = action->isEnabled();
            else if (!action->isSeparator() && action->icon().isNull())
                seen->swatches = false;
            if (!action->isSeparator() && action->isEnabled())
                ++enabledSoFar;
            if (action->text() == choice) {
                chosen = action;
                step = enabledSoFar;
            }
        }
        if (!chosen) {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else if (byKeys) {
            for (int i = 0; i < step; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        }
    });
    timer->start(10);
}

} // namespace

class TestDayMarks : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> form;
    QTemporaryDir marksDir;

    QString marksPath() const { return marksDir.filePath(u"reddates.ini"_s); }
    void open(const QDate& today)
    {
        form = std::make_unique<TMainForm>(today);
        // The marks come from a folder of the test's own; the redraw picks them up.
        form->MarksFileName = marksPath();
        form->udYearClick(platform::TUpDown::Button::Up);
        QVERIFY(showActive(form.get()));
    }
    void writeMarks(const QByteArray& bytes)
    {
        QFile file(marksPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QLineEdit* cellOfDay(int day) const
    {
        const int p = day - 1 + form->Year.Months[form->ComboMonth->currentIndex()].FirstWeekDay;
        return form->DayEdits[p % 7][p / 7];
    }
    QColor colorOf(const QLineEdit* edit) const { return edit->palette().color(QPalette::Text); }
    QColor windowText() const
    {
        return QApplication::palette(form->DayEdits[0][0]).color(QPalette::Text);
    }
    // Opens the cell's menu as the user does: a right-click, or a key on the focused cell.
    void openMenu(QLineEdit* cell, const QString& how)
    {
        if (how == u"right-click") {
            rightClick(cell);
            return;
        }
        QTest::mouseClick(cell, Qt::LeftButton);
        if (how == u"Menu key")
            QTest::keyClick(cell, Qt::Key_Menu);
        else
            QTest::keyClick(cell, Qt::Key_F10, Qt::ShiftModifier);
    }
    // A right-click through the window, where Qt turns it into a context-menu request.
    void rightClick(QLineEdit* cell)
    {
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
            cell->mapTo(form.get(), cell->rect().center()));
    }
    MenuSeen choose(QLineEdit* cell, const QString& how, const QString& choice)
    {
        MenuSeen seen;
        QTimer timer;
        answerMenu(&timer, &seen, choice, how != u"right-click");
        openMenu(cell, how);
        return seen;
    }

private slots:
    void initTestCase() { QVERIFY(marksDir.isValid()); }
    void cleanup();
    void markRemarkUnmark_data();
    void markRemarkUnmark();
    void checkedIsTheShownMark_data();
    void checkedIsTheShownMark();
    void emptyCellHasNoMenu();
    void failedWriteShowsWhyAndKeepsTheFile();
    void feastMarkedWhereItsColourComesFrom_data();
    void feastMarkedWhereItsColourComesFrom();
};

void TestDayMarks::cleanup()
{
    form.reset();
    QFile(marksPath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(marksPath());
    QVERIFY(!QApplication::activePopupWidget());
}

void TestDayMarks::markRemarkUnmark_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right-click") << u"right-click"_s;
    QTest::newRow("Menu key") << u"Menu key"_s;
    QTest::newRow("Shift+F10") << u"Shift+F10"_s;
}

void TestDayMarks::markRemarkUnmark()
{
    QFETCH(QString, how);
    // A hand-written file of the original's kind: Windows-1251, CR LF, a comment, a blank line.
    writeMarks(cp1251(u"; Мои отметки\r\n[Май]\r\nRedDates=1,9\r\nBlueDates=2\r\n\r\n"
                      u"[Июнь]\r\nRedDates=12\r\n"_s));
    open(QDate(2001, 5, 3));
    QLineEdit* cell = cellOfDay(15);
    const QStringList offered { u"Красный"_s, u"Синий"_s, u"Зелёный"_s, u"Голубой"_s,
        u"Пурпурный"_s, u"-"_s, u"Снять отметку"_s };

    MenuSeen seen = choose(cell, how, u"Синий"_s);
    QCOMPARE(seen.texts, offered);
    QVERIFY(seen.swatches);
    QCOMPARE(seen.checked, QString());
    QVERIFY(!seen.unmarkEnabled);
    QCOMPARE(colorOf(cell), blue);
    QCOMPARE(form->CurrentDay(), 15); // chosen as a click on it would
    QCOMPARE(QApplication::focusWidget(), cell);
    QCOMPARE(readAll(marksPath()),
        cp1251(u"; Мои отметки\r\n[Май]\r\nRedDates=1,9\r\nBlueDates=2,15\r\n\r\n"
               u"[Июнь]\r\nRedDates=12\r\n"_s));

    seen = choose(cell, how, u"Пурпурный"_s);
    QCOMPARE(seen.checked, u"Синий"_s);
    QVERIFY(seen.unmarkEnabled);
    QCOMPARE(colorOf(cell), fuchsia);
    QCOMPARE(readAll(marksPath()),
        cp1251(u"; Мои отметки\r\n[Май]\r\nRedDates=1,9\r\nBlueDates=2\r\nFuchsiaDates=15\r\n"
               u"\r\n[Июнь]\r\nRedDates=12\r\n"_s));

    seen = choose(cell, how, u"Снять отметку"_s);
    QCOMPARE(seen.checked, u"Пурпурный"_s);
    QCOMPARE(colorOf(cell), windowText());
    QCOMPARE(readAll(marksPath()),
        cp1251(u"; Мои отметки\r\n[Май]\r\nRedDates=1,9\r\nBlueDates=2\r\nFuchsiaDates=\r\n"
               u"\r\n[Июнь]\r\nRedDates=12\r\n"_s));
    // The other marks of the month are as they were.
    QCOMPARE(colorOf(cellOfDay(2)), blue);
    QCOMPARE(colorOf(cellOfDay(9)), QColor(255, 0, 0));
}

void TestDayMarks::checkedIsTheShownMark_data()
{
    QTest::addColumn<QByteArray>("marks");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("unmarkEnabled");
    // 6 May 2001 is a Sunday: red by its column, not by a mark.
    QTest::newRow("unmarked Sunday") << QByteArray() << 6 << QString() << false;
    QTest::newRow("Sunday marked red")
        << cp1251(u"[Май]\nRedDates=6\n"_s) << 6 << u"Красный"_s << true;
    QTest::newRow("two colours, the later wins")
        << cp1251(u"[Май]\nAquaDates=8\nRedDates=8\n"_s) << 8 << u"Голубой"_s << true;
}

void TestDayMarks::checkedIsTheShownMark()
{
    QFETCH(QByteArray, marks);
    QFETCH(int, day);
    QFETCH(QString, checked);
    QFETCH(bool, unmarkEnabled);
    writeMarks(marks);
    open(QDate(2001, 5, 1));
    const QByteArray before = readAll(marksPath());
    const MenuSeen seen = choose(cellOfDay(day), u"right-click"_s, QString()); // Escape
    QCOMPARE(seen.checked, checked);
    QCOMPARE(seen.unmarkEnabled, unmarkEnabled);
    QCOMPARE(readAll(marksPath()), before); // closing the menu writes nothing
}

// A marks file in UTF-8 with a month section, an old-style date and offsets from Pascha.
QString feastFile()
{
    return u"[Январь]\nRedDates=1\n[Декабрь по старому стилю]\nBlueDates=25\n"
           u"25=Рождество Христово\n[Пасха]\nBlueDates=-7,+49\n+49=Троица\n"_s;
}

void TestDayMarks::feastMarkedWhereItsColourComesFrom_data()
{
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("after");
    const QString file = feastFile();
    // 25 December old style is 7 January 2025; Trinity 2025 is 8 June.
    QTest::newRow("old style, recoloured")
        << QDate(2025, 1, 1) << 7 << u"Рождество Христово — 25 декабря по старому стилю"_s
        << u"Зелёный"_s
        << QString(file).replace(u"BlueDates=25\n25=Рождество Христово\n"_s,
               u"BlueDates=\n25=Рождество Христово\nLimeDates=25\n"_s);
    QTest::newRow("offset from Pascha, unmarked")
        << QDate(2025, 6, 1) << 8 << u"Троица — Пасха + 49"_s << u"Снять отметку"_s
        << QString(file).replace(u"BlueDates=-7,+49"_s, u"BlueDates=-7"_s);
    QTest::newRow("offset from Pascha, recoloured")
        << QDate(2025, 6, 1) << 8 << u"Троица — Пасха + 49"_s << u"Красный"_s
        << QString(file)
               .replace(u"BlueDates=-7,+49"_s, u"BlueDates=-7"_s)
               .replace(u"+49=Троица\n"_s, u"+49=Троица\nRedDates=+49\n"_s);
    QTest::newRow("month section, as ever")
        << QDate(2025, 1, 1) << 1 << QString() << u"Синий"_s
        << QString(file).replace(u"RedDates=1\n"_s, u"RedDates=\nBlueDates=1\n"_s);
}

// A day whose colour comes from an old-style date or from Pascha: the menu says so in its
// first line, and the colour chosen goes to that entry, in its own section.
void TestDayMarks::feastMarkedWhereItsColourComesFrom()
{
    QFETCH(QDate, shown);
    QFETCH(int, day);
    QFETCH(QString, title);
    QFETCH(QString, choice);
    QFETCH(QString, after);
    writeMarks(feastFile().toUtf8());
    open(shown);
    QLineEdit* cell = cellOfDay(day);
    const MenuSeen seen = choose(cell, u"Menu key"_s, choice);
    QCOMPARE(seen.texts.first(), title.isEmpty() ? u"Красный"_s : title);
    if (!title.isEmpty())
        QCOMPARE(seen.texts.at(1), u"-"_s);
    QCOMPARE(QString::fromUtf8(readAll(marksPath())), after);
}

void TestDayMarks::emptyCellHasNoMenu()
{
    writeMarks(cp1251(u"[Май]\nRedDates=1\n"_s));
    open(QDate(2001, 5, 1)); // 1 May 2001 is a Tuesday: Monday of the first week is empty
    QLineEdit* empty = form->DayEdits[0][0];
    QVERIFY(empty->text().isEmpty());
    bool opened = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&opened] {
        if (auto* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    watch.start(5);
    rightClick(empty);
    QTest::keyClick(empty, Qt::Key_Menu);
    QTest::keyClick(empty, Qt::Key_F10, Qt::ShiftModifier);
    QTest::qWait(200);
    QVERIFY(!opened);
    QCOMPARE(readAll(marksPath()), cp1251(u"[Май]\nRedDates=1\n"_s));
}

void TestDayMarks::failedWriteShowsWhyAndKeepsTheFile()
{
    const QByteArray marks = cp1251(u"[Май]\nRedDates=1\n"_s);
    writeMarks(marks);
    QVERIFY(QFile(marksPath()).setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    open(QDate(2001, 5, 1));
    QString error;
    answerModal<QMessageBox>([&error](QMessageBox* box) {
        error = box->text();
        box->close();
    });
    choose(cellOfDay(3), u"right-click"_s, u"Зелёный"_s);
    QTRY_VERIFY(!error.isEmpty());
    QCOMPARE(error,
        u"Файл %1 только для чтения: день не отмечен."_s.arg(
            QDir::toNativeSeparators(marksPath())));
    QCOMPARE(readAll(marksPath()), marks);
    QCOMPARE(colorOf(cellOfDay(3)), windowText());
    QCOMPARE(form->CurrentDay(), 3); // the day is selected all the same
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    TestDayMarks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_daymarks.moc"
