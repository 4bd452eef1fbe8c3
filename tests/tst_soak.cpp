// Long sessions through the real handlers: every year of the range, stepped one by one with the
// spinner's arrow in both reckonings, with a marks file that colours days in every month.
// Run under the asan preset it also proves the redraw path free of leaks and memory errors.
#include "Main.h"

#include <QButtonGroup>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void wholeRangeBothReckonings();
};

void TestSoak::wholeRangeBothReckonings()
{
    QTemporaryDir dir;
    QString marks;
    const QStringList months { u"Январь"_s, u"Февраль"_s, u"Март"_s, u"Апрель"_s, u"Май"_s,
        u"Июнь"_s, u"Июль"_s, u"Август"_s, u"Сентябрь"_s, u"Октябрь"_s, u"Ноябрь"_s, u"Декабрь"_s };
    for (const QString& month : months) {
        marks += u"[%1]\r\nRedDates=1,2\r\nBlueDates=3\r\nLimeDates=4,29\r\nAquaDates=5,30\r\n"
                 "FuchsiaDates=31\r\n"_s.arg(month);
    }
    QFile file(dir.filePath(u"reddates.ini"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringEncoder("windows-1251").encode(marks));
    file.close();

    TMainForm form(QDate(2001, 2, 1));
    form.MarksFileName = file.fileName();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    for (QRadioButton* reckoning : { form.rbNewStyle, form.rbOldStyle }) {
        reckoning->click();
        form.udYear->setPosition(-32768);
        form.udYearClick(platform::TUpDown::Button::Up);
        int refreshes = 1;
        for (int expected = -32767; expected <= 32767; ++expected) {
            if (expected == 0)
                continue;
            form.udYear->step(platform::TUpDown::Button::Up);
            ++refreshes;
            if (form.ShownYear() != expected)
                QFAIL(qPrintable(
                    u"stepped to %1, expected %2"_s.arg(form.ShownYear()).arg(expected)));
            // February's 3rd is marked blue in every year.
            const int p = 2 + form.Year.Months[1].FirstWeekDay;
            QLineEdit* third = form.DayEdits[p % 7][p / 7];
            if (third->text() != u"3"_s
                || third->palette().color(QPalette::Text) != QColor(0, 0, 255))
                QFAIL(qPrintable(u"year %1: the 3rd is not drawn as marked"_s.arg(expected)));
        }
        QCOMPARE(refreshes, 65535);
        QCOMPARE(form.udYear->position(), 32767);
    }
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
