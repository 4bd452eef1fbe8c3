// Export of the shown month through the real path: the main window's button, the export
// dialog, the file dialog answered from a timer. Written files are compared byte for byte with
// golden files (tests/data/export); failures must leave the earlier file as it was.
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "SaveTo.h"

#include <QButtonGroup>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#ifdef Q_OS_UNIX
#include "AsUser.h"
#include <pwd.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What the user did in the export dialog and the file dialog, and what came back.
struct Export
{
    bool horizontal = false;
    QString fileName; // empty: cancel the file dialog
    QString error; // the error box's text, if one came
    bool exportDialogOpenedVertical = false;
};

// The save put to the dialog directly, without its window: the error it raised, if any.
QString saveError(TSaveToForm& dialog)
{
    try {
        dialog.SaveCalendar();
    } catch (const platform::Error& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

#ifdef Q_OS_UNIX
// Root may create files anywhere, so as root the save runs as nobody; it makes no
// window-system calls, only the save.
void saveErrorAsNobody(TSaveToForm& dialog, const QString& folder, QString& error)
{
    const passwd* nobody = getpwnam("nobody");
    QVERIFY(nobody);
    const AsUser as(*nobody);
    QVERIFY(as.ok());
    // The test must reach the save itself, not stop at the folder.
    QCOMPARE(access(QFile::encodeName(folder).constData(), X_OK), 0);
    error = saveError(dialog);
}
#endif

} // namespace

class TestSaveTo : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TMainForm> form;
    QTemporaryDir dir;

    void open(const QDate& today)
    {
        form = std::make_unique<TMainForm>(today);
        MainForm = form.get();
        QVERIFY(showActive(form.get()));
    }

    // Clicks "Записать...", answers both dialogs and any error box.
    void runExport(Export& e)
    {
        QPointer<QTimer> errorBox;
        answerModal<TSaveToForm>([&e, &errorBox](TSaveToForm* dialog) {
            e.exportDialogOpenedVertical = dialog->rgOrientationItems->checkedId() == 0;
            if (e.horizontal)
                QTest::mouseClick(dialog->rbHorizontal, Qt::LeftButton);
            answerModal<QFileDialog>([&e, &errorBox](QFileDialog* files) {
                QCOMPARE(files->defaultSuffix(), u"cal"_s);
                QCOMPARE(files->nameFilters(), QStringList { u"Calendar (*.cal)"_s });
                if (e.fileName.isEmpty()) {
                    files->reject();
                    return;
                }
                errorBox = answerModal<QMessageBox>([&e](QMessageBox* box) {
                    e.error = box->text();
                    QCOMPARE(box->icon(), QMessageBox::Critical);
                    box->button(QMessageBox::Ok)->click();
                });
                chooseFile(files, e.fileName);
            });
            QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
        });
        QTest::mouseClick(form->btnSaveTo, Qt::LeftButton);
        delete errorBox; // no error came: stop waiting for one
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::focusWidget(), form->btnSaveTo);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }
    void cleanup();
    void goldenFiles_data();
    void goldenFiles();
    void fileNames_data();
    void fileNames();
    void cancelWritesNothing();
    void writesNothingButTheExport();
    void keysInTheExportDialog();
    void failures_data();
    void failures();
    void folderAsTarget();
    void folderWithoutCreateRights_data();
    void folderWithoutCreateRights();
    void fullDisk();
};

void TestSaveTo::cleanup()
{
    form.reset();
    MainForm = nullptr;
    QVERIFY(!QApplication::activeModalWidget());
}

void TestSaveTo::goldenFiles_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year"); // shown year, when not today's
    QTest::addColumn<bool>("julian");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QString>("golden");
    QTest::newRow("January 2001, vertical")
        << QDate(2001, 1, 1) << 0 << false << false << u"2001-01-vertical.cal"_s;
    QTest::newRow("January 2001, horizontal")
        << QDate(2001, 1, 1) << 0 << false << true << u"2001-01-horizontal.cal"_s;
    QTest::newRow("February 2001, vertical")
        << QDate(2001, 2, 1) << 0 << false << false << u"2001-02-vertical.cal"_s;
    QTest::newRow("February 2001, horizontal")
        << QDate(2001, 2, 1) << 0 << false << true << u"2001-02-horizontal.cal"_s;
    QTest::newRow("Sunday start, six rows, vertical")
        << QDate(2023, 1, 1) << 0 << false << false << u"2023-01-vertical.cal"_s;
    QTest::newRow("Sunday start, six rows, horizontal")
        << QDate(2023, 1, 1) << 0 << false << true << u"2023-01-horizontal.cal"_s;
    QTest::newRow("Julian October 1582")
        << QDate(1582, 10, 1) << 0 << true << false << u"1582-10-julian-vertical.cal"_s;
    QTest::newRow("Julian March -44")
        << QDate(2001, 3, 1) << -44 << true << true << u"-44-03-julian-horizontal.cal"_s;
}

void TestSaveTo::goldenFiles()
{
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(bool, julian);
    QFETCH(bool, horizontal);
    QFETCH(QString, golden);
    open(today);
    if (julian)
        QTest::mouseClick(form->rbOldStyle, Qt::LeftButton);
    if (year != 0) {
        form->udYear->setPosition(year); // a negative year arrives as a paste does
        QTest::keyClick(form->edYear, Qt::Key_Return);
    }
    form->edYear->setText(u"0"_s); // typed but not applied: the file keeps the shown year

    Export e { horizontal, dir.filePath(golden), {}, false };
    runExport(e);
    QCOMPARE(e.error, QString());
    QVERIFY(e.exportDialogOpenedVertical);
    const QByteArray expected = readAll(QStringLiteral(DALVORIN_TEST_DATA "/export/") + golden);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readAll(e.fileName), expected);
}

void TestSaveTo::fileNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension gets .cal") << u"month"_s << u"month.cal"_s;
    QTest::newRow("other extension kept") << u"month.txt"_s << u"month.txt"_s;
}

void TestSaveTo::fileNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    open(QDate(2001, 1, 1));
    Export e { false, dir.filePath(typed), {}, false };
    runExport(e);
    QVERIFY(QFile::exists(dir.filePath(written)));
    // A second export to the same name replaces the file without a question.
    writeFile(dir.filePath(written), "earlier");
    runExport(e);
    QCOMPARE(e.error, QString());
    QCOMPARE(readAll(dir.filePath(written)),
        readAll(QStringLiteral(DALVORIN_TEST_DATA "/export/2001-01-vertical.cal")));
}

void TestSaveTo::cancelWritesNothing()
{
    open(QDate(2001, 1, 1));
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    Export e; // the file dialog is cancelled: the export dialog closes all the same
    runExport(e);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);

    // "Отмена" closes without asking for a file.
    answerModal<TSaveToForm>(
        [](TSaveToForm* dialog) { QTest::mouseClick(dialog->btnCancel, Qt::LeftButton); });
    QTest::mouseClick(form->btnSaveTo, Qt::LeftButton);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestSaveTo::writesNothingButTheExport()
{
    // The user's home and configuration folder are this run's own and start empty (main).
    const QString home = qEnvironmentVariable("HOME");
    QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(home + u'/'));
    QTemporaryDir target;
    open(QDate(2001, 1, 1));
    Export e { false, target.filePath(u"month.cal"_s), {}, false };
    runExport(e);
    runExport(e); // the second dialog has the first's history to keep
    QCOMPARE(e.error, QString());
    form.reset();
    QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { u"month.cal"_s });
    QStringList written;
    for (QDirIterator it(
             home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();)
        written << it.next();
    QCOMPARE(written, QStringList());
}

void TestSaveTo::keysInTheExportDialog()
{
    open(QDate(2001, 1, 1));
    bool noDefaultButton = false;
    bool escapeKeptItOpen = false;
    bool enterOnRadioKeptItOpen = false;
    answerModal<TSaveToForm>([&](TSaveToForm* dialog) {
        QCOMPARE(dialog->windowTitle(), u"Записать в файл"_s);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        // Neither button is the default, nor drawn as one, while neither has the focus.
        noDefaultButton = !dialog->btnSave->isDefault() && !dialog->btnCancel->isDefault();
        QTest::keyClick(dialog, Qt::Key_Escape);
        escapeKeptItOpen = dialog->isVisible();
        dialog->rbVertical->setFocus();
        QTest::keyClick(dialog->rbVertical, Qt::Key_Return);
        enterOnRadioKeptItOpen = dialog->isVisible();
        // Enter on the focused "Отмена" acts on it, not on "Запись...".
        dialog->btnCancel->setFocus();
        QTest::keyClick(dialog->btnCancel, Qt::Key_Return);
    });
    QTest::mouseClick(form->btnSaveTo, Qt::LeftButton);
    QVERIFY(noDefaultButton);
    QVERIFY(escapeKeptItOpen);
    QVERIFY(enterOnRadioKeptItOpen);
    QVERIFY(!QApplication::activeModalWidget());

    // Enter on the focused "Запись..." opens the file dialog.
    bool fileDialogOpened = false;
    answerModal<TSaveToForm>([&](TSaveToForm* dialog) {
        answerModal<QFileDialog>([&](QFileDialog* files) {
            fileDialogOpened = true;
            files->reject();
        });
        dialog->btnSave->setFocus();
        QTest::keyClick(dialog->btnSave, Qt::Key_Return);
    });
    QTest::mouseClick(form->btnSaveTo, Qt::LeftButton);
    QVERIFY(fileDialogOpened);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestSaveTo::failures_data()
{
    QTest::addColumn<QString>("target"); // relative to the test's folder
    QTest::addColumn<QString>("setup");
    QTest::newRow("missing folder") << u"no-such-folder/out.cal"_s << u"none"_s;
    QTest::newRow("read-only file") << u"locked.cal"_s << u"read-only"_s;
}

void TestSaveTo::failures()
{
    QFETCH(QString, target);
    QFETCH(QString, setup);
    QTemporaryDir here;
    const QString path = here.filePath(target);
    if (setup == u"read-only"_s) {
        writeFile(path, "earlier");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    }
    const QStringList before = QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    open(QDate(2001, 1, 1));
    Export e { false, path, {}, false };
    runExport(e);
    QCOMPARE(e.error, u"Cannot create file %1."_s.arg(QDir::toNativeSeparators(path)));
    if (setup == u"read-only"_s)
        QCOMPARE(readAll(path), QByteArray("earlier"));
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(form->gBoxDays->title(), u" Январь "_s);

    // The next export to a good name works.
    Export good { false, here.filePath(u"good.cal"_s), {}, false };
    runExport(good);
    QCOMPARE(good.error, QString());
    QVERIFY(QFile::exists(good.fileName));
}

void TestSaveTo::folderAsTarget()
{
    // The file dialog opens a folder whose name is typed rather than accepting it, so this
    // case is put to the save itself, as if the folder had appeared after the choice.
    QTemporaryDir here;
    const QString path = here.filePath(u"folder.cal"_s);
    QVERIFY(QDir().mkdir(path));
    open(QDate(2001, 1, 1));
    TSaveToForm dialog;
    dialog.SaveToDialog->selectFile(path);
    QCOMPARE(dialog.SaveToDialog->selectedFiles().value(0), path);
    QCOMPARE(saveError(dialog), u"Cannot create file %1"_s.arg(QDir::toNativeSeparators(path)));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { u"folder.cal"_s });
}

void TestSaveTo::folderWithoutCreateRights_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("existing writable file") << true;
    QTest::newRow("no file yet") << false;
}

void TestSaveTo::folderWithoutCreateRights()
{
#ifndef Q_OS_UNIX
    QSKIP("folder permissions are checked on Unix only");
#else
    // A folder the user may enter but not create files in: nothing is made there, and an
    // existing file that the user may write is not overwritten in place either, where a kill
    // would leave it part-written: both cannot be created, and what was there stays.
    QFETCH(bool, targetExists);
    if (geteuid() == 0 && !getpwnam("nobody"))
        QSKIP("running as root and there is no user 'nobody' to save as");
    QTemporaryDir here;
    const QString path = here.filePath(u"month.cal"_s);
    if (targetExists) {
        writeFile(path, QByteArray(4096, 'x')); // longer than the export: it must be cut
        QVERIFY(QFile::setPermissions(path,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    }
    open(QDate(2001, 1, 1));
    TSaveToForm dialog;
    dialog.SaveToDialog->selectFile(path);
    QCOMPARE(dialog.SaveToDialog->selectedFiles().value(0), path);

    // Everyone may enter the folder; only root may create files in it.
    QVERIFY(QFile::setPermissions(here.path(),
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(
            here.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    QString error;
    if (geteuid() == 0)
        saveErrorAsNobody(dialog, here.path(), error);
    else
        error = saveError(dialog);
    if (QTest::currentTestFailed())
        return;

    const QStringList entries
        = QDir(here.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(error, u"Cannot create file %1"_s.arg(QDir::toNativeSeparators(path)));
    if (targetExists) {
        QCOMPARE(readAll(path), QByteArray(4096, 'x'));
        QCOMPARE(entries, QStringList { u"month.cal"_s });
    } else {
        QCOMPARE(entries, QStringList());
    }
#endif
}

void TestSaveTo::fullDisk()
{
#ifndef Q_OS_LINUX
    QSKIP("a full disk is made with a small tmpfs on Linux only");
#else
    // A 64 KiB tmpfs filled to the last byte; mounting needs root.
    QTemporaryDir mountPoint;
    QProcess mount;
    mount.start(
        u"mount"_s, { u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, mountPoint.path() });
    if (!mount.waitForFinished() || mount.exitCode() != 0)
        QSKIP("cannot mount a small tmpfs here (needs root); the full-disk case is not run");
    const auto unmount
        = qScopeGuard([&] { QProcess::execute(u"umount"_s, { mountPoint.path() }); });

    const QString path = mountPoint.filePath(u"full.cal"_s);
    writeFile(path, "earlier");
    QFile filler(mountPoint.filePath(u"filler"_s));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, 'x');
    while (filler.write(block) == block.size()) { }
    filler.close();
    const QStringList before
        = QDir(mountPoint.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    open(QDate(2001, 1, 1));
    Export e { true, path, {}, false };
    runExport(e);
    QCOMPARE(e.error, u"Stream write error."_s);
    QCOMPARE(readAll(path), QByteArray("earlier"));
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    // Room again: the same export now goes through.
    QVERIFY(QFile::remove(filler.fileName()));
    e.error.clear();
    runExport(e);
    QCOMPARE(e.error, QString());
    QCOMPARE(readAll(path),
        readAll(QStringLiteral(DALVORIN_TEST_DATA "/export/2001-01-horizontal.cal")));
#endif
}

int main(int argc, char* argv[])
{
    // A home and a configuration folder of the run's own, empty, for writesNothingButTheExport;
    // caches go elsewhere, being the font library's rather than the program's.
    QTemporaryDir home;
    QTemporaryDir cache;
    if (!home.isValid() || !cache.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u".config"_s)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    platform::TApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    TestSaveTo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_saveto.moc"
