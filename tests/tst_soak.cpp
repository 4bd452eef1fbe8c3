// Long sessions through the real handlers: every year of the range, stepped one by one with the
// spinner's arrow in both reckonings, with a marks file that colours days in every month.
// Run under the asan preset it also proves the redraw path free of leaks and memory errors.
#include "Main.h"
#include "ModalHelper.h"
#include "SaveTo.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A memory figure of this process from /proc (Linux) in KiB, or -1: "VmHWM" is the peak
// resident size so far, "VmRSS" the current one.
long memoryKiB(const char* field = "VmHWM")
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void wholeRangeBothReckonings();
    void thousandExportsToOneFile();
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

    qInfo("peak RSS before the refreshes: %ld KiB", memoryKiB());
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
        qInfo("peak RSS after 65,535 refreshes (%s): %ld KiB",
            reckoning == form.rbNewStyle ? "Gregorian" : "Julian", memoryKiB());
    }
}

void TestSoak::thousandExportsToOneFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"month.cal"_s);
    TMainForm form(QDate(2001, 2, 1));
    MainForm = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QList<long> resident; // after 10, 100, 500 and 1,000 exports
    for (int i = 0; i < 1000; ++i) {
        const bool horizontal = i % 2 == 1;
        answerModal<TSaveToForm>([&](TSaveToForm* dialog) {
            if (horizontal)
                dialog->rbHorizontal->click();
            answerModal<QFileDialog>([&](QFileDialog* files) { chooseFile(files, path); });
            dialog->btnSave->click();
        });
        form.btnSaveTo->click();
        QVERIFY(!QApplication::activeModalWidget());
        if (i == 9 || i == 99 || i == 499 || i == 999)
            resident << memoryKiB("VmRSS");
    }
    MainForm = nullptr;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("         ")); // the last export, horizontal, is whole
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { u"month.cal"_s });
    qInfo("resident KiB after 10, 100, 500, 1,000 exports: %ld, %ld, %ld, %ld; peak %ld",
        resident.value(0), resident.value(1), resident.value(2), resident.value(3), memoryKiB());
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
