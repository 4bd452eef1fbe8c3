// The install as a user gets it: `cmake --install` of this build into a temporary folder, the
// files a desktop looks for in their places and nothing else, and the installed program started
// from another folder on the X server, seen from outside as a user sees it: its window, and
// which marks file colours its days.
#include "X11Window.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The day grid's cell of column c (Monday 0) and row r, in the main window: the grid's frame
// sits at (4, 30), its cells of 21 pixels square start at (8, 35) inside it.
QRect cellRect(int c, int r)
{
    return QRect(4 + 8 + 21 * c, 30 + 35 + 21 * r, 21, 21);
}

// What a cell's number is drawn in: "red", "blue", "lime", "aqua" or "fuchsia" for a mark,
// "plain" for dark text, several joined by "+", or an empty string while nothing is drawn.
// The digits are smoothed into the white cell, so a red one is pixels of full red and equal,
// lower green and blue, and a black one is grey; the cell's frame is left out.
QString ink(const QImage& cell)
{
    QStringList found;
    constexpr int frame = 3;
    for (int y = frame; y < cell.height() - frame; ++y) {
        for (int x = frame; x < cell.width() - frame; ++x) {
            const QRgb pixel = cell.pixel(x, y);
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            if (std::min({ r, g, b }) >= 160)
                continue; // the background, or an edge too faint to tell
            QString name = u"other"_s;
            if (std::max({ r, g, b }) - std::min({ r, g, b }) < 24) {
                name = u"plain"_s;
            } else {
                const int full = (r >= 240 ? 4 : 0) | (g >= 240 ? 2 : 0) | (b >= 240 ? 1 : 0);
                switch (full) {
                case 4:
                    name = u"red"_s;
                    break;
                case 1:
                    name = u"blue"_s;
                    break;
                case 2:
                    name = u"lime"_s;
                    break;
                case 3:
                    name = u"aqua"_s;
                    break;
                case 5:
                    name = u"fuchsia"_s;
                    break;
                default:
                    break;
                }
            }
            if (!found.contains(name))
                found << name;
        }
    }
    found.sort();
    return found.join(u'+');
}

void writeFile(const QString& path, const QString& text)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QVERIFY(file.write(text.toUtf8()) > 0);
}

// The shown top-level window of process pid: Qt names its windows' process in _NET_WM_PID.
xcb_window_t windowOf(qint64 pid)
{
    xcb_connection_t* c = X11Window::connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree)
        return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const X11Window window(children[i]);
        if (window.cardinals("_NET_WM_PID").value(0) != pid)
            continue;
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
            &std::free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return children[i];
    }
    return XCB_WINDOW_NONE;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir tmp;
    QString prefix; // as given to cmake --install
    QString root; // DESTDIR: nothing of the install may land outside it

    // A folder of the install: relative ones lie in the prefix, absolute ones (/etc for a /usr
    // build) under the root.
    QString installed(const QString& dir) const
    {
        return QDir::isAbsolutePath(dir) ? root + dir : root + prefix + u'/' + dir;
    }
    QString program() const { return installed(QStringLiteral(DALVORIN_BINDIR)) + u"/dalvorin"_s; }

private slots:
    void initTestCase();
    void installsWhatADesktopNeeds();
    void installedProgramFindsItsMarks_data();
    void installedProgramFindsItsMarks();
};

void TestInstall::initTestCase()
{
    QVERIFY(tmp.isValid());
    root = tmp.filePath(u"root"_s);
    prefix = u"/opt/dalvorin"_s;
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DESTDIR"_s, root);
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(DALVORIN_CMAKE),
        { u"--install"_s, QStringLiteral(DALVORIN_BUILD_DIR), u"--prefix"_s, prefix });
    QVERIFY(install.waitForFinished(60000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
        install.readAll().constData());
}

void TestInstall::installsWhatADesktopNeeds()
{
    const QString data = installed(QStringLiteral(DALVORIN_DATADIR));
    QStringList expected { program(), data + u"/applications/dalvorin.desktop"_s,
        data + u"/metainfo/org.dalvorin.Dalvorin.metainfo.xml"_s,
        data + u"/icons/hicolor/scalable/apps/dalvorin.svg"_s,
        installed(QStringLiteral(DALVORIN_MANDIR)) + u"/man1/"_s
            + QStringLiteral(DALVORIN_MAN_PAGE),
        installed(QStringLiteral(DALVORIN_XDG_DIR)) + u"/reddates.ini"_s };
#ifdef DALVORIN_CAL_MAN_PAGE
    expected << installed(QStringLiteral(DALVORIN_BINDIR)) + u"/dalvorin-cal"_s
             << installed(QStringLiteral(DALVORIN_MANDIR)) + u"/man1/"_s
            + QStringLiteral(DALVORIN_CAL_MAN_PAGE);
#endif
    // Every manual page also in Russian, where man looks for it in a Russian locale.
    for (const QString& page : expected.filter(u"/man1/"_s))
        expected << QString(page).replace(u"/man1/"_s, u"/ru/man1/"_s);
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        expected << data + u"/icons/hicolor/%1x%1/apps/dalvorin.png"_s.arg(size);
    for (const QString& doc : QStringLiteral(DALVORIN_DOCS).split(u' '))
        expected << data + u"/doc/dalvorin/"_s + doc;

    // Everything installed, so that no test, benchmark or build file slips in unnoticed.
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    expected.sort();
    QCOMPARE(files, expected);
    QVERIFY(QFileInfo(program()).isExecutable());
}

// Which file colours 2 and 9 May 2026 (both Saturdays, so plain unless marked), started as
// `dalvorin 5 2026` from a working folder that holds a reddates.ini of its own (never read:
// "beside the program" is the program's folder). The files are never merged: the first found
// is the marks file.
void TestInstall::installedProgramFindsItsMarks_data()
{
    QTest::addColumn<QString>("user"); // the user's marks file, none when empty
    QTest::addColumn<QString>("beside"); // the marks file beside the program, none when empty
    QTest::addColumn<bool>("system"); // the system's folders hold the shipped file
    QTest::addColumn<QString>("second"); // 2 May
    QTest::addColumn<QString>("ninth"); // 9 May

    QTest::newRow("none: the working folder's file is not read")
        << QString() << QString() << false << u"plain"_s << u"plain"_s;
    QTest::newRow("the system's: the shipped holidays")
        << QString() << QString() << true << u"plain"_s << u"red"_s;
    // Layers: the user's key over the system's file, whose other keys (Victory Day) stay.
    QTest::newRow("the user's over the system's")
        << u"[Май]\nBlueDates=2\n"_s << QString() << true << u"blue"_s << u"red"_s;
    // The installed program's folder takes new files: the file there is read alone.
    QTest::newRow("beside the program over the user's")
        << u"[Май]\nBlueDates=2\n"_s << u"[Май]\nLimeDates=9\n"_s << true << u"plain"_s
        << u"lime"_s;
}

void TestInstall::installedProgramFindsItsMarks()
{
    QFETCH(QString, user);
    QFETCH(QString, beside);
    QFETCH(bool, system);
    QFETCH(QString, second);
    QFETCH(QString, ninth);

    QTemporaryDir run;
    QVERIFY(run.isValid());
    const QString elsewhere = run.filePath(u"elsewhere"_s);
    writeFile(elsewhere + u"/reddates.ini"_s, u"[Май]\nFuchsiaDates=2,9\n"_s);
    if (!user.isEmpty())
        writeFile(run.filePath(u"config/dalvorin/reddates.ini"_s), user);
    const QString besideFile = QFileInfo(program()).absolutePath() + u"/reddates.ini"_s;
    const auto removeBeside = qScopeGuard([&] { QFile::remove(besideFile); });
    if (!beside.isEmpty())
        writeFile(besideFile, beside);
    // The shipped file's folder comes after one without a marks file: the search goes on.
    QString systemDirs = run.filePath(u"no-such-folder"_s);
    if (system) {
        const QString xdg = installed(QStringLiteral(DALVORIN_XDG_DIR));
        QVERIFY(xdg.endsWith(u"/dalvorin"_s));
        systemDirs += u':' + xdg.chopped(QStringLiteral("/dalvorin").size());
    }

    QProcess dalvorin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, run.filePath(u"config"_s));
    env.insert(u"XDG_CONFIG_DIRS"_s, systemDirs);
    dalvorin.setProcessEnvironment(env);
    dalvorin.setWorkingDirectory(elsewhere);
    dalvorin.setProcessChannelMode(QProcess::ForwardedChannels);
    dalvorin.start(program(), { u"5"_s, u"2026"_s });
    QVERIFY2(dalvorin.waitForStarted(10000), qPrintable(dalvorin.errorString()));
    const auto stop = qScopeGuard([&dalvorin] {
        dalvorin.terminate();
        if (!dalvorin.waitForFinished(3000))
            dalvorin.kill();
        dalvorin.waitForFinished(3000);
    });

    // Waits end at their deadline (QTRY would wait twice as long again on failure), so that a
    // failing run of all rows stays well inside the test's time limit.
    xcb_window_t window = XCB_WINDOW_NONE;
    QVERIFY(QTest::qWaitFor(
        [&] {
            return dalvorin.state() != QProcess::Running
                || (window = windowOf(dalvorin.processId())) != XCB_WINDOW_NONE;
        },
        10000));
    QCOMPARE(dalvorin.state(), QProcess::Running);
    QCOMPARE(X11Window(window).utf8("_NET_WM_NAME"), u"Далворин"_s);

    QScreen* screen = QGuiApplication::primaryScreen();
    const auto inkOfDay = [&](int c, int r) {
        const QRect cell = cellRect(c, r);
        return ink(
            screen->grabWindow(window, cell.x(), cell.y(), cell.width(), cell.height()).toImage());
    };
    // May 2026 begins on a Friday (column 4): Sunday the 3rd, always red, tells that the grid
    // is drawn; the 2nd and the 9th stand in column 5.
    const bool drawn = QTest::qWaitFor([&] { return inkOfDay(6, 0) == u"red"_s; }, 5000);
    QVERIFY2(drawn, qPrintable(u"Sunday the 3rd shows \"%1\""_s.arg(inkOfDay(6, 0))));
    QCOMPARE(inkOfDay(5, 0), second);
    QCOMPARE(inkOfDay(5, 1), ninth);
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
