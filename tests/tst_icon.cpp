// Dalvorin's icon: every window carries it, as Qt and as the desktop see it, and every drawing
// of it reads as a calendar page with a red Sunday column, down to 16 pixels.
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"
#include "X11Window.h"

#include <QIcon>
#include <QImage>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool isRed(QRgb p)
{
    return qAlpha(p) > 200 && qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

// What keeps a picture of the icon from reading as the calendar page: red only in the right
// column and running down it, grey days to its left, a white page that covers most of the
// square. Empty when it reads.
QString calendarProblem(const QImage& picture)
{
    if (picture.isNull())
        return u"no picture"_s;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int sundays = w * 3 / 5; // the Sunday column lies right of this
    int red = 0, redTop = h, redBottom = -1, days = 0, opaque = 0, white = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            const bool solid = qAlpha(p) >= 250;
            opaque += solid;
            white += solid && qRed(p) >= 240 && qGreen(p) >= 240 && qBlue(p) >= 240;
            if (isRed(p)) {
                if (x < sundays)
                    return u"red at %1,%2, left of the Sunday column"_s.arg(x).arg(y);
                ++red;
                redTop = std::min(redTop, y);
                redBottom = std::max(redBottom, y);
            } else if (solid && std::max({ qRed(p), qGreen(p), qBlue(p) }) < 140 && x >= w / 4
                && x < sundays && y >= h / 2) {
                ++days;
            }
        }
    }
    if (red * 50 < w * h)
        return u"%1 red pixels of %2"_s.arg(red).arg(w * h);
    if ((redBottom - redTop + 1) * 3 < h)
        return u"the red runs from row %1 to %2 only"_s.arg(redTop).arg(redBottom);
    if (days == 0)
        return u"no days left of the Sunday column"_s;
    if (opaque * 2 < w * h)
        return u"%1 opaque pixels of %2"_s.arg(opaque).arg(w * h);
    if (white * 6 < w * h)
        return u"%1 white pixels of %2"_s.arg(white).arg(w * h);
    return {};
}

// The pictures a window hands the desktop for its title bar and taskbar entry, by width:
// _NET_WM_ICON holds width, height and ARGB pixels, one picture after another.
QMap<int, QImage> desktopIcons(WId id)
{
    xcb_connection_t* c = X11Window::connection();
    const auto cookie = xcb_get_property(c, 0, static_cast<xcb_window_t>(id),
        X11Window::atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL, 0, 1U << 20);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    QMap<int, QImage> pictures;
    if (!reply || reply->format != 32)
        return pictures;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const qsizetype count = xcb_get_property_value_length(reply.get()) / 4;
    for (qsizetype i = 0; i + 2 <= count;) {
        const auto w = qsizetype(values[i]);
        const auto h = qsizetype(values[i + 1]);
        i += 2;
        if (w == 0 || h == 0 || w > 1024 || h > 1024 || count - i < w * h)
            break;
        QImage image(int(w), int(h), QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, values[i + y * w + x]);
        pictures.insert(int(w), image);
        i += w * h;
    }
    return pictures;
}

// The window's icon as Qt holds it and as the desktop receives it: drawn (not scaled) at 16 and
// 32 pixels, and readable as the calendar page at both.
void checkIcon(QWidget* window)
{
    const QIcon icon = window->windowIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    const QMap<int, QImage> shown = desktopIcons(window->winId());
    for (const int size : { 16, 32 }) {
        QVERIFY2(
            shown.contains(size), qPrintable(u"no %1-pixel picture for the desktop"_s.arg(size)));
        QCOMPARE(shown.value(size).size(), QSize(size, size));
        const QString problem = calendarProblem(shown.value(size));
        QVERIFY2(problem.isEmpty(), qPrintable(u"at %1 pixels: %2"_s.arg(size).arg(problem)));
    }
}

} // namespace

class TestIcon : public QObject
{
    Q_OBJECT

private slots:
    void windowsCarryTheIcon_data();
    void windowsCarryTheIcon();
    void drawingsReadAsCalendars_data();
    void drawingsReadAsCalendars();
};

void TestIcon::windowsCarryTheIcon_data()
{
    QTest::addColumn<QString>("opener"); // the main window's button that opens it
    QTest::newRow("main window") << QString();
    QTest::newRow("about box") << u"btnAbout"_s;
    QTest::newRow("export dialog") << u"btnSaveTo"_s;
    QTest::newRow("date-number message") << u"btnDateNumber"_s;
}

void TestIcon::windowsCarryTheIcon()
{
    QFETCH(QString, opener);
    TMainForm form(QDate(2001, 1, 1));
    MainForm = &form;
    const auto forget = qScopeGuard([] { MainForm = nullptr; });
    QVERIFY(showActive(&form));
    if (opener.isEmpty()) {
        checkIcon(&form);
        return;
    }
    bool answered = false;
    answerNextModal([&](QWidget* modal) {
        const auto closeIt = qScopeGuard([modal] { modal->close(); }); // also after a failure
        answered = true;
        checkIcon(modal);
    });
    auto* button = form.findChild<QPushButton*>(opener);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(answered);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestIcon::drawingsReadAsCalendars_data()
{
    QTest::addColumn<int>("size");
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        QTest::addRow("%d px", size) << size;
}

void TestIcon::drawingsReadAsCalendars()
{
    // The PNGs installed for the desktop's menus and panels, rendered from the SVG drawings.
    QFETCH(int, size);
    const QImage image(u"%1/dalvorin-%2.png"_s.arg(QStringLiteral(DALVORIN_ICONS)).arg(size));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    const QString problem = calendarProblem(image);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    TestIcon test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_icon.moc"
