// The marks files on the real file system, as the window and dalvorin-cal find and write them
// (core/MarksStore.h over files/PosixFiles.h): the file beside the program alone when its folder
// takes new files, else the system's files and the user's own as layers, with the
// configuration folders taken from the environment as on a Linux desktop; and what each
// failure of the system leaves and says.
#include "AsUser.h"
#include "CoreText.h"
#include "PosixFiles.h"
#include "StringR.h"
#include "core/MarksStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    static QByteArray madeBytes(const QString& place)
    {
        return "[Май]\nRedDates=" + place.toUtf8() + '\n';
    }
    void make(const QString& place, const QByteArray& bytes = {})
    {
        QVERIFY(QDir().mkpath(QFileInfo(path(place)).path()));
        QFile file(path(place));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes.isEmpty() ? madeBytes(place) : bytes);
    }
    static QByteArray contents(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static int mode(const QString& name)
    {
        struct stat info = {};
        return ::lstat(QFile::encodeName(name).constData(), &info) == 0 ? info.st_mode : 0;
    }
    static bool setMode(const QString& name, int mode)
    {
        return ::chmod(QFile::encodeName(name).constData(), static_cast<mode_t>(mode)) == 0;
    }
    QString relative(const QString& name) const
    {
        return QDir(root->path()).relativeFilePath(name);
    }
    // Every entry under the temporary folder, with its kind, permissions and bytes: a failed
    // write must leave all of it as it was, and no temporary file behind.
    QStringList tree() const
    {
        QStringList entries;
        QDirIterator it(root->path(),
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = it.next();
            const int m = mode(name);
            QString entry = relative(name) + u' ' + QString::number(m & 07777, 8);
            if (S_ISDIR(m))
                entry += u" folder"_s;
            else if (S_ISFIFO(m))
                entry += u" pipe"_s;
            else if (QFile file(name); S_ISREG(m) && file.open(QIODevice::ReadOnly))
                entry += u' '
                    + QString::fromLatin1(
                        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                            .toHex());
            else
                entry += u" unreadable"_s;
            entries.append(entry);
        }
        entries.sort();
        return entries;
    }
    // The files (anything but a folder) under the temporary folder.
    QStringList files() const
    {
        QStringList names;
        QDirIterator it(
            root->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(relative(it.next()));
        names.sort();
        return names;
    }
    // The places as the window finds them, with the test's folder as the program's.
    core::MarksPlaces places() const
    {
        return files::PosixMarksPlaces(
            QFile::encodeName(root->filePath(u"program"_s)).toStdString());
    }
    // Day 9 of May marked blue, as the day's menu in the window asks for it.
    QString markNinthBlue() const { return markDay(9, core::DayMark::Blue); }
    QString markDay(int day, core::DayMark mark) const
    {
        files::PosixFiles fs;
        core::MarksStore store(fs, places());
        return platform::FromCore(store.Mark(
            calendar::TReckoning::Gregorian, { 2026, 5, static_cast<std::uint8_t>(day) }, mark));
    }
    // What a mark made in the user's new file: a comment line, then the section and the key.
    static QByteArray newUserFile(const QByteArray& keys)
    {
        return "; Отметки дней Dalvorin этого пользователя: каждый ключ здесь заменяет тот же "
               "ключ файла системы.\n\n[Май]\n"
            + keys;
    }
    // The same, run as User, as a user who is not root would.
    QString markNinthBlueAs(const passwd& User) const
    {
        const AsUser as(User);
        if (!as.ok())
            return u"<not run as the user>"_s;
        return markNinthBlue();
    }
    // Mounts a 64 KiB tmpfs on Folder; false when this user may not (only root may).
    static bool mountSmallDisk(const QString& Folder)
    {
        QProcess mount;
        mount.start(u"mount"_s,
            { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k,mode=0755"_s, u"tmpfs"_s, Folder });
        return mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit
            && mount.exitCode() == 0;
    }
    // The files a redraw reads, lowest first, by the names the tables use.
    QStringList layers() const
    {
        files::PosixFiles fs;
        QStringList names;
        for (const std::string& name : core::FindMarksLayers(fs, places()).Read) {
            for (const QString& place : { u"beside"_s, u"user"_s, u"system1"_s, u"system2"_s }) {
                if (QFile::encodeName(path(place)).toStdString() == name)
                    names.append(place);
            }
        }
        return names;
    }
    // A key of May as a redraw reads it now, or empty for none.
    QString marksFrom(const char* key = "RedDates") const
    {
        files::PosixFiles fs;
        core::MarksStore store(fs, places());
        return platform::FromCore(store.Read().Value("май", key));
    }

private slots:
    void init();
    void cleanup();
    void layersInOrder_data();
    void layersInOrder();
    void fileMadeWhileRunningIsFoundNext();
    void unreadablePortableFileIsStillTheMarksFile();
    void writesTheFileTheWindowReads_data();
    void writesTheFileTheWindowReads();
    void otherUsersKeepTheirOwnMarks();
    void failuresLeaveTheFileAlone_data();
    void failuresLeaveTheFileAlone();
    void changedFileKeepsItsPermissions();
    void fullDisk();
    void readOnlyDisk();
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

void TestMarksFile::cleanup()
{
    // A folder left without write permission would keep its files from being removed.
    QDirIterator it(root->path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        setMode(it.next(), 0700);
    root.reset();
}

void TestMarksFile::layersInOrder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("folder"); // a folder named reddates.ini at this place
    QTest::addColumn<QStringList>("read"); // the places read, lowest first
    QTest::addColumn<QString>("winner"); // the place whose RedDates a redraw shows; empty: none
    const QStringList all { u"beside"_s, u"user"_s, u"system1"_s, u"system2"_s };
    const QStringList layered { u"system2"_s, u"system1"_s, u"user"_s };
    // The test's program folder takes new files: the file beside the program is portable.
    QTest::newRow("all: beside the program alone")
        << all << QString() << all.first(1) << u"beside"_s;
    QTest::newRow("user over both system folders, the last lowest")
        << all.mid(1) << QString() << layered << u"user"_s;
    QTest::newRow("first system folder over the second")
        << all.mid(2) << QString() << layered.first(2) << u"system1"_s;
    QTest::newRow("second system folder")
        << all.mid(3) << QString() << layered.first(1) << u"system2"_s;
    QTest::newRow("folder beside does not count")
        << all.mid(1) << u"beside"_s << layered << u"user"_s;
    QTest::newRow("folder of the user's does not count")
        << all.mid(2) << u"user"_s << layered.first(2) << u"system1"_s;
    QTest::newRow("no file anywhere") << QStringList() << QString() << QStringList() << QString();
}

void TestMarksFile::layersInOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QString, folder);
    QFETCH(QStringList, read);
    QFETCH(QString, winner);
    for (const QString& place : files)
        make(place);
    if (!folder.isEmpty())
        QVERIFY(QDir().mkpath(path(folder)));
    QCOMPARE(layers(), read);
    QCOMPARE(marksFrom(), winner);
    // A relative folder would depend on where the program was started; the user's folder
    // listed among the system's too is read once.
    qputenv("XDG_CONFIG_DIRS",
        QFile::encodeName(u"relative:"_s + root->filePath(u"home"_s) + u':'
            + root->filePath(u"system1"_s) + u':' + root->filePath(u"system2"_s)));
    QCOMPARE(layers(), read);
}

void TestMarksFile::fileMadeWhileRunningIsFoundNext()
{
    files::PosixFiles fs;
    core::MarksStore store(fs, places()); // places computed once, as the window does
    const auto shown = [&] { return platform::FromCore(store.Read().Value("май", "RedDates")); };
    make(u"system2"_s);
    QCOMPARE(shown(), u"system2"_s);
    make(u"user"_s);
    QCOMPARE(shown(), u"user"_s);
    make(u"beside"_s);
    QCOMPARE(shown(), u"beside"_s);
    // One that goes away hands over to the layers.
    QVERIFY(QFile::remove(path(u"beside"_s)));
    QCOMPARE(shown(), u"user"_s);
    // One rewritten in place is read again too.
    make(u"user"_s, "[Май]\nRedDates=again\n");
    QCOMPARE(shown(), u"again"_s);
}

void TestMarksFile::unreadablePortableFileIsStillTheMarksFile()
{
    // It is the marks file all the same: its days are not handed over to another file.
    make(u"beside"_s);
    make(u"user"_s);
    QVERIFY(QFile::setPermissions(path(u"beside"_s), QFileDevice::Permissions()));
    QCOMPARE(layers(), QStringList { u"beside"_s });
    if (QFile file(path(u"beside"_s)); file.open(QIODevice::ReadOnly))
        QSKIP("the file stays readable to this user (root)");
    QCOMPARE(marksFrom(), QString());
}

void TestMarksFile::writesTheFileTheWindowReads_data()
{
    QTest::addColumn<QStringList>("existing"); // places holding a file made by make()
    QTest::addColumn<QString>("written"); // the place whose file is written
    QTest::addColumn<QByteArray>("after"); // its bytes then
    const QStringList all { u"beside"_s, u"user"_s, u"system1"_s, u"system2"_s };
    const QStringList besideOnly { u"beside"_s }, userOnly { u"user"_s },
        systemOnly { u"system1"_s };
    const QByteArray besideMarked = "[Май]\nRedDates=beside\nBlueDates=9\n";
    const QByteArray userMarked = "[Май]\nRedDates=user\nBlueDates=9\n";
    const QByteArray newUserMarked = newUserFile("BlueDates=9\n");
    QTest::newRow("beside only: changed in place") << besideOnly << u"beside"_s << besideMarked;
    QTest::newRow("all: the one beside changed, no other") << all << u"beside"_s << besideMarked;
    QTest::newRow("user's only: changed in place") << userOnly << u"user"_s << userMarked;
    QTest::newRow("user's and system's: the user's changed")
        << all.mid(1) << u"user"_s << userMarked;
    // The program's folder takes new files (the test's own folder, or root's): none is made
    // there all the same, or it would hide every other user's own file.
    QTest::newRow("system's only: the user's made with the changed key only")
        << systemOnly << u"user"_s << newUserMarked;
    QTest::newRow("no file anywhere: the user's made")
        << QStringList() << u"user"_s << newUserMarked;
}

void TestMarksFile::writesTheFileTheWindowReads()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, written);
    QFETCH(QByteArray, after);
    for (const QString& place : existing)
        make(place);

    QCOMPARE(markNinthBlue(), QString());
    for (const QString& place : { u"beside"_s, u"user"_s, u"system1"_s, u"system2"_s }) {
        const QByteArray expected = place == written ? after
            : existing.contains(place)               ? madeBytes(place)
                                                     : QByteArray();
        QCOMPARE(contents(path(place)), expected);
    }
    QStringList expectedFiles { relative(path(written)) };
    for (const QString& place : existing)
        expectedFiles.append(relative(path(place)));
    expectedFiles.removeDuplicates();
    expectedFiles.sort();
    QCOMPARE(files(), expectedFiles);
    // The window now shows the day in the colour chosen.
    QCOMPARE(marksFrom("BlueDates"), u"9"_s);
}

void TestMarksFile::otherUsersKeepTheirOwnMarks()
{
    // An installed program with the system's holidays, marked by two users in turn, each with
    // a configuration folder of their own.
    make(u"system1"_s);
    const QString other = root->filePath(u"other/dalvorin/reddates.ini"_s);
    const auto asOtherUser
        = [this] { qputenv("XDG_CONFIG_HOME", QFile::encodeName(root->filePath(u"other"_s))); };

    QCOMPARE(markNinthBlue(), QString());
    QCOMPARE(contents(path(u"user"_s)), newUserFile("BlueDates=9\n"));
    QVERIFY(!QFileInfo::exists(path(u"beside"_s)));

    asOtherUser();
    QCOMPARE(marksFrom("BlueDates"), QString()); // the first user's mark is not theirs
    QCOMPARE(markDay(2, core::DayMark::Red), QString());
    QCOMPARE(contents(other), newUserFile("RedDates=system1,2\n"));
    QCOMPARE(contents(path(u"user"_s)), newUserFile("BlueDates=9\n"));
    QCOMPARE(files(),
        (QStringList { relative(path(u"user"_s)), relative(other), relative(path(u"system1"_s)) }));
}

void TestMarksFile::failuresLeaveTheFileAlone_data()
{
    QTest::addColumn<QStringList>("others"); // places holding a file made by make()
    QTest::addColumn<QString>("place"); // where the file that fails lies
    QTest::addColumn<QString>("what");
    // <file> stands for the file's name, <folder> for its folder's.
    QTest::addColumn<QString>("message");
    // A system file that the lookup must not reach: copied to the user's it would hide the
    // file that fails.
    const QStringList system { u"system1"_s };
    const QString readOnly = u"Файл <file> только для чтения: день не отмечен"_s;
    QTest::newRow("read-only file beside the program")
        << system << u"beside"_s << u"read-only"_s << readOnly;
    QTest::newRow("read-only file of the user's")
        << system << u"user"_s << u"read-only"_s << readOnly;
    QTest::newRow("folder where the user's file goes, no other file")
        << QStringList() << u"user"_s << u"folder"_s
        << u"На месте файла <file> папка: день не отмечен"_s;
    QTest::newRow("pipe where the user's file goes, the system's to copy")
        << system << u"user"_s << u"pipe"_s
        << u"На месте файла <file> не обычный файл, а канал или устройство: день не отмечен"_s;
    QTest::newRow("unreadable file of the user's")
        << system << u"user"_s << u"unreadable"_s
        << u"Файл <file> не удаётся прочитать: день не отмечен"_s;
    QTest::newRow("file one byte over 1 MiB beside the program")
        << system << u"beside"_s << u"too big"_s
        << u"Файл <file> больше 1048576 байт, его не удаётся прочитать: день не отмечен"_s;
    QTest::newRow("user's folder refusing the new file")
        << system << u"user"_s << u"read-only folder"_s
        << u"В папке <folder> нет права создавать файлы: день не отмечен"_s;
    QTest::newRow("a file where the user's configuration folder goes")
        << system << u"user"_s << u"file for the folder"_s
        << u"Папка <folder> не создана, на её пути файл, а не папка: день не отмечен"_s;
}

void TestMarksFile::failuresLeaveTheFileAlone()
{
    QFETCH(QStringList, others);
    QFETCH(QString, place);
    QFETCH(QString, what);
    QFETCH(QString, message);
    // Root reads and creates files whatever the permissions: these rows mark as nobody.
    const passwd* nobody = getpwnam("nobody");
    const bool asNobody = (what == u"unreadable" || what == u"read-only folder") && geteuid() == 0;
    if (asNobody && !nobody)
        QSKIP("running as root and there is no user 'nobody' to mark as");
    for (const QString& other : others)
        make(other);
    const QString name = path(place);
    const QString folder = QFileInfo(name).path();
    if (what == u"file for the folder") {
        // The user's configuration folder is a file.
        QFile file(root->filePath(u"home"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    if (what == u"folder") {
        QVERIFY(QDir().mkdir(name));
    } else if (what == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0644), 0);
    } else if (what == u"too big") {
        QByteArray bytes = madeBytes(place) + ';';
        bytes += QByteArray(1024 * 1024 + 1 - bytes.size(), 'x');
        make(place, bytes);
    } else if (what == u"read-only folder") {
        QVERIFY(setMode(folder, 0555));
    } else if (what != u"file for the folder") {
        make(place);
        QVERIFY(setMode(name, what == u"read-only" ? 0444 : 0));
    }
    if (asNobody)
        QVERIFY(setMode(root->path(), 0755));
    const QStringList before = tree();

    // A pipe opened the wrong way blocks the call for good: the test's watchdog then fails it.
    QCOMPARE(asNobody ? markNinthBlueAs(*nobody) : markNinthBlue(),
        message.replace(u"<file>"_s, QDir::toNativeSeparators(name))
            .replace(u"<folder>"_s, QDir::toNativeSeparators(folder)));
    QCOMPARE(tree(), before);
}

void TestMarksFile::changedFileKeepsItsPermissions()
{
    // A file is never written in place: one in a folder refusing new files is not the
    // portable file (core's tests); here the folder takes the temporary file.
    const int fileMode = 0600;
    const QString name = path(u"beside"_s);
    make(u"beside"_s);
    QVERIFY(setMode(name, fileMode));

    QCOMPARE(markNinthBlue(), QString());
    QCOMPARE(contents(name), QByteArray("[Май]\nRedDates=beside\nBlueDates=9\n"));
    QCOMPARE(files(), QStringList { relative(name) });
    QCOMPARE(QString::number(mode(name) & 07777, 8), QString::number(fileMode, 8));
}

void TestMarksFile::fullDisk()
{
    // A file is never written in place, so a folder refusing new files is no case of its own:
    // the temporary file is all that can find the disk full.
    // The program's folder is a 64 KiB tmpfs filled to the last byte; mounting needs root.
    const QString folder = root->filePath(u"program"_s);
    if (!mountSmallDisk(folder))
        QSKIP("cannot mount a small tmpfs here (needs root); the full-disk case is not run");
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, { folder }); });

    // A file of exactly one page of the file system, so that what the change adds needs a new
    // one, owned by the user in a folder of root's.
    // The change goes in before the end, so that a file written only in part differs from
    // the old one.
    const QByteArray june = "[Июнь]\nRedDates=" + QByteArray(4055, '1') + "\n";
    make(u"beside"_s, "[Май]\nRedDates=1\n" + june);
    QCOMPARE(QFileInfo(path(u"beside"_s)).size(), 4096);
    QFile filler(root->filePath(u"program/filler"_s));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) { }
    while (filler.write(block.first(1)) == 1) { }
    filler.close();
    const QStringList before = tree();

    const auto mark = [&] { return markNinthBlue(); };
    QCOMPARE(mark(),
        u"Файл %1 не записан, на диске не хватило места: день не отмечен"_s.arg(
            QDir::toNativeSeparators(path(u"beside"_s))));
    QCOMPARE(tree(), before);

    // Room again: the same change now goes through.
    QVERIFY(QFile::remove(filler.fileName()));
    QCOMPARE(mark(), QString());
    QCOMPARE(contents(path(u"beside"_s)), "[Май]\nRedDates=1\nBlueDates=9\n" + june);
    QCOMPARE(files(), QStringList { u"program/reddates.ini"_s });
}

void TestMarksFile::readOnlyDisk()
{
    const QString folder = root->filePath(u"program"_s);
    if (!mountSmallDisk(folder))
        QSKIP("cannot mount a small tmpfs here (needs root); the read-only disk is not tried");
    const auto unmount = qScopeGuard([&] { QProcess::execute(u"umount"_s, { folder }); });
    make(u"beside"_s);
    QCOMPARE(QProcess::execute(u"mount"_s, { u"-o"_s, u"remount,ro"_s, folder }), 0);

    // The file beside the program cannot be replaced there: it is a layer under the user's
    // own, which takes the mark.
    QCOMPARE(markNinthBlue(), QString());
    QCOMPARE(contents(path(u"beside"_s)), madeBytes(u"beside"_s));
    QCOMPARE(contents(path(u"user"_s)), newUserFile("BlueDates=9\n"));
    QCOMPARE(marksFrom(), u"beside"_s);
}

QTEST_GUILESS_MAIN(TestMarksFile)
#include "tst_marksfile.moc"
