// Where the marks file is found: beside the program, else the user's, else the system's, with
// the configuration folders taken from the environment as on a Linux desktop.
#include "MarksFile.h"
#include "StringR.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class TestMarksFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> root;

    // The places by the names the tables use; each file, when made, says where it lies.
    QString path(const QString& place) const
    {
        if (place == u"beside")
            return root->filePath(u"program/reddates.ini"_s);
        if (place == u"user")
            return root->filePath(u"home/dalvorin/reddates.ini"_s);
        return root->filePath(place + u"/dalvorin/reddates.ini"_s); // system1, system2
    }
    void make(const QString& place)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path(place)).path()));
        QFile file(path(place));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Май]\nRedDates=" + place.toUtf8() + '\n');
    }
    // The file a redraw would read.
    static QString chosen(const QStringList& places)
    {
        QString name;
        ReadMarksFile(places, &name);
        return name;
    }
    QStringList candidates() const { return MarksFileCandidates(root->filePath(u"program"_s)); }
    // The place whose marks a redraw reads now, or empty for none.
    QString marksFrom() const
    {
        return ReadIniValue(ReadMarksFile(candidates()), u"май"_s, u"RedDates"_s);
    }

private slots:
    void init();
    void cleanup() { root.reset(); }
    void candidatesInOrder();
    void firstExistingWins_data();
    void firstExistingWins();
    void fileMadeWhileRunningIsFoundNext();
    void unreadableFileIsStillTheMarksFile();
};

void TestMarksFile::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    QVERIFY(QDir().mkpath(root->filePath(u"program"_s)));
    // Read by QStandardPaths at each call: set before any lookup.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root->filePath(u"home"_s)));
    qputenv("XDG_CONFIG_DIRS",
        QFile::encodeName(root->filePath(u"system1"_s) + u':' + root->filePath(u"system2"_s)));
}

void TestMarksFile::candidatesInOrder()
{
    const QStringList expected { JoinPath(root->filePath(u"program"_s), u"reddates.ini"_s),
        path(u"user"_s), path(u"system1"_s), path(u"system2"_s) };
    QCOMPARE(candidates(), expected);
    // A relative folder would depend on where the program was started; the user's folder
    // listed among the system's too is looked in once.
    qputenv("XDG_CONFIG_DIRS",
        QFile::encodeName(
            u"relative:"_s + root->filePath(u"home"_s) + u':' + root->filePath(u"system1"_s)));
    QCOMPARE(candidates(), expected.first(3));
}

void TestMarksFile::firstExistingWins_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("folder"); // a folder named reddates.ini at this place
    QTest::addColumn<QString>("winner"); // the place whose marks are read; empty: none
    const QStringList all { u"beside"_s, u"user"_s, u"system1"_s, u"system2"_s };
    QTest::newRow("all: beside the program") << all << QString() << u"beside"_s;
    QTest::newRow("user over system") << all.mid(1) << QString() << u"user"_s;
    QTest::newRow("first system folder") << all.mid(2) << QString() << u"system1"_s;
    QTest::newRow("second system folder") << all.mid(3) << QString() << u"system2"_s;
    QTest::newRow("beside only") << all.first(1) << QString() << u"beside"_s;
    QTest::newRow("folder beside does not count") << all.mid(1) << u"beside"_s << u"user"_s;
    QTest::newRow("folder of the user's does not count") << all.mid(2) << u"user"_s << u"system1"_s;
    QTest::newRow("no file anywhere") << QStringList() << QString() << QString();
}

void TestMarksFile::firstExistingWins()
{
    QFETCH(QStringList, files);
    QFETCH(QString, folder);
    QFETCH(QString, winner);
    for (const QString& place : files)
        make(place);
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(path(folder)));
    QCOMPARE(chosen(candidates()), winner.isEmpty() ? QString() : path(winner));
    QCOMPARE(marksFrom(), winner);
}

void TestMarksFile::fileMadeWhileRunningIsFoundNext()
{
    const QStringList places = candidates(); // computed once, as the window does
    make(u"system2"_s);
    QCOMPARE(chosen(places), path(u"system2"_s));
    make(u"user"_s);
    QCOMPARE(chosen(places), path(u"user"_s));
    make(u"beside"_s);
    QCOMPARE(chosen(places), path(u"beside"_s));
    // One that goes away hands over to the next.
    QVERIFY(QFile::remove(path(u"beside"_s)));
    QCOMPARE(chosen(places), path(u"user"_s));
}

void TestMarksFile::unreadableFileIsStillTheMarksFile()
{
    // It is the user's file all the same: its days are not handed over to another file.
    make(u"beside"_s);
    make(u"user"_s);
    QVERIFY(QFile::setPermissions(path(u"beside"_s), QFileDevice::Permissions()));
    QCOMPARE(chosen(candidates()), path(u"beside"_s));
    if (QFile file(path(u"beside"_s)); file.open(QIODevice::ReadOnly))
        QSKIP("the file stays readable to this user (root)");
    QCOMPARE(marksFrom(), QString());
}

QTEST_GUILESS_MAIN(TestMarksFile)
#include "tst_marksfile.moc"
