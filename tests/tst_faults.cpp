// Marks files a user or a disk can hand the window: none may stop a redraw, report anything
// or hang. Each row is drawn through the real handlers (a change of reckoning and a pick of the
// month) and must show the whole month.
#include "Application.h"
#include "Main.h"

#include <QFile>
#include <QMessageBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QByteArray cp1251(const QString& text)
{
    return QStringEncoder("windows-1251").encode(text);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;

    QString marksPath() const { return dir.filePath(u"reddates.ini"_s); }
    QColor colorOfDay(int day) const
    {
        const int p = day - 1 + form->Year.Months[0].FirstWeekDay;
        return form->DayEdits[p % 7][p / 7]->palette().color(QPalette::Text);
    }
    // Redraws January through the real handlers and checks that the whole month is there and
    // nothing was reported.
    void redraw()
    {
        form->rbOldStyle->click();
        form->rbNewStyle->click();
        form->ComboMonth->setCurrentIndex(0);
        emit form->ComboMonth->activated(0);
        for (int day = 1; day <= 31; ++day) {
            const int p = day - 1 + form->Year.Months[0].FirstWeekDay;
            QCOMPARE(form->DayEdits[p % 7][p / 7]->text(), QString::number(day));
        }
        QVERIFY(!QApplication::activeModalWidget());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QMessageBox*>(w) || !w->isVisible(), "a message box came up");
    }

private slots:
    void init();
    void cleanup();
    void badMarksFiles_data();
    void badMarksFiles();
    void unreadableMarksFile();
    void marksFileChangesBetweenRedraws();
};

void TestFaults::init()
{
    QVERIFY(dir.isValid());
    form = std::make_unique<TMainForm>(QDate(2001, 1, 1));
    form->MarksFileName = marksPath();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFaults::cleanup()
{
    form.reset();
    QFile::setPermissions(marksPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(marksPath());
    QDir(marksPath()).removeRecursively();
}

void TestFaults::badMarksFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("redDay"); // a day that must come out red, 0 for none

    const QByteArray january = cp1251(u"[Январь]\r\n"_s);
    QByteArray binary(256 * 1024, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 7919) ^ (i >> 3));
    QByteArray longLine = january + "RedDates=3";
    while (longLine.size() < 1000 * 1000)
        longLine += ",3";
    QByteArray huge = january + "RedDates=3\r\n";
    huge += QByteArray(50 * 1024 * 1024, 'x');

    QTest::newRow("binary junk") << binary << 0;
    QTest::newRow("binary junk before a section") << binary + "\n" + january + "RedDates=3\r\n"
                                                  << 3;
    QTest::newRow("1 MB line, cut to its first 1023 characters") << longLine << 3;
    QTest::newRow("NUL bytes") << january + "RedDates=2\0\0\r\nRedDates=5\r\nBlueDates=3\r\n"
            + QByteArray(3, '\0')
                               << 0;
    QTest::newRow("50 MB file is not read") << huge << 0;
    QTest::newRow("empty file") << QByteArray() << 0;
}

void TestFaults::badMarksFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, redDay);
    QVERIFY(writeFile(marksPath(), content));
    redraw();
    if (redDay > 0)
        QCOMPARE(colorOfDay(redDay), QColor(255, 0, 0));
}

void TestFaults::unreadableMarksFile()
{
    // Unreadable for everyone but root, who reads it; either way the month is drawn.
    QVERIFY(writeFile(marksPath(), cp1251(u"[Январь]\r\nBlueDates=3\r\n"_s)));
    QVERIFY(QFile::setPermissions(marksPath(), QFileDevice::Permissions()));
    redraw();
}

void TestFaults::marksFileChangesBetweenRedraws()
{
    const QColor windowText = QApplication::palette(form->DayEdits[0][0]).color(QPalette::Text);
    QVERIFY(writeFile(marksPath(), cp1251(u"[Январь]\r\nBlueDates=3\r\n"_s)));
    redraw();
    QCOMPARE(colorOfDay(3), QColor(0, 0, 255));
    QVERIFY(writeFile(marksPath(), cp1251(u"[Январь]\r\nLimeDates=3\r\n"_s)));
    redraw();
    QCOMPARE(colorOfDay(3), QColor(0, 255, 0));
    QVERIFY(QFile::remove(marksPath()));
    redraw();
    QCOMPARE(colorOfDay(3), windowText);
    QVERIFY(QDir().mkdir(marksPath())); // a folder takes the file's place
    redraw();
    QCOMPARE(colorOfDay(3), windowText);
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
