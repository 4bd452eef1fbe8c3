// The about box, opened from the main window's "Автор..." button: what it shows, how it closes
// (and how it does not), its mail link, and the way back to the main window.
#include "About.h"
#include "Application.h"
#include "Main.h"
#include "ModalHelper.h"

#include <QDesktopServices>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Set at build time; the shown address and the mailto URL are both compared with it.
const QString contactAddress = QStringLiteral(DALVORIN_CONTACT_EMAIL);

// Stands in for the desktop's mail program.
class MailCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // setUrlHandler names this slot by the string "openMail" and calls it through the meta-object,
    // so it has to stay a slot under that name.
    void openMail(const QUrl& url) { urls.append(url); }
};

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private:
    // MainForm points at this window while it lives; cleanup clears it before the window is freed.
    std::unique_ptr<TMainForm> form;
    MailCatcher mail;

    void open()
    {
        form = std::make_unique<TMainForm>(QDate(2001, 1, 1));
        MainForm = form.get();
        QVERIFY(showActive(form.get()));
    }
    // Clicks "Автор..." and hands the box to use once it has the focus; a box that use leaves
    // open is closed afterwards, so that a failed check cannot hang the test.
    void runAboutBox(const std::function<void(TFormAbout*)>& use)
    {
        bool seen = false;
        // seen is checked right after the click, so the handler must already have run by then,
        // while the modal box was open. A modal that is not a TFormAbout, or that never becomes
        // active, is still closed, and the values use would have set stay at their defaults, so
        // the later checks fail.
        answerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<TFormAbout*>(modal);
            seen = box != nullptr;
            if (box && QTest::qWaitForWindowActive(box))
                use(box);
            if (modal->isVisible())
                modal->close();
        });
        QTest::mouseClick(form->btnAbout, Qt::LeftButton);
        QVERIFY(seen);
    }

private slots:
    // Each test sends mailto links to the catcher instead of to the desktop's mail program.
    void init() { QDesktopServices::setUrlHandler(u"mailto"_s, &mail, "openMail"); }
    void cleanup();
    void closesByButtonOnly_data();
    void closesByButtonOnly();
    void mailLinkOpensMailProgram();
    void captionsAreWhole_data();
    void captionsAreWhole();
};

// A modal left open, or an about box still among the top-level windows, fails the test.
void TestAbout::cleanup()
{
    QDesktopServices::unsetUrlHandler(u"mailto"_s);
    mail.urls.clear();
    MainForm = nullptr;
    form.reset();
    QVERIFY(!QApplication::activeModalWidget());
    // The box is freed when it closes, not kept by the application.
    for (const QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<const TFormAbout*>(window));
}

void TestAbout::closesByButtonOnly_data()
{
    // The key 0 stands for a mouse click; keypad Enter carries KeypadModifier, as real keypad
    // presses do.
    QTest::addColumn<int>("key"); // 0: a mouse click on "Закрыть"
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("click") << 0 << Qt::KeyboardModifiers();
}

void TestAbout::closesByButtonOnly()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    open();
    QString title;
    Qt::WindowFlags flags;
    QSize size;
    QPoint offCentre;
    bool focusOnClose = false;
    bool openAfterEscape = false;
    bool closed = false;
    // Values are only recorded here and compared after the box has closed, because a failing
    // QCOMPARE inside the lambda would return from the lambda only. Escape comes first and must
    // leave the box open and modal; if it closed the box, closed stays false.
    runAboutBox([&](TFormAbout* box) {
        title = box->windowTitle();
        flags = box->windowFlags();
        size = box->size();
        // The offset between the box's centre and the centre of the screen's free area; a total of
        // 2 pixels is allowed for rounding.
        offCentre = box->geometry().center() - box->screen()->availableGeometry().center();
        focusOnClose
            = QTest::qWaitFor([box] { return QApplication::focusWidget() == box->btnClose; });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        openAfterEscape = box->isVisible() && QApplication::activeModalWidget() == box;
        if (!openAfterEscape)
            return;
        if (key)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        else
            QTest::mouseClick(box->btnClose, Qt::LeftButton);
        closed = !box->isVisible();
    });
    QCOMPARE(title, u"Автор"_s);
    // WindowType_Mask keeps the window type and drops the hint flags.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // With CustomizeWindowHint the title bar shows only the hints that are set, and none of close,
    // help, system menu or minimise and maximise may be set.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testAnyFlags(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint));
    QCOMPARE(size, QSize(172, 196));
    QVERIFY2(offCentre.manhattanLength() <= 2,
        qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    QVERIFY(focusOnClose);
    QVERIFY(openAfterEscape);
    QVERIFY(closed);
    QTRY_COMPARE(QApplication::focusWidget(), form->btnAbout);
}

void TestAbout::mailLinkOpensMailProgram()
{
    open();
    QString shown;
    bool openAfterClick = false;
    runAboutBox([&](TFormAbout* box) {
        shown = box->lquellmar->text();
        QTest::mouseClick(box->lquellmar, Qt::LeftButton);
        openAfterClick = box->isVisible() && QApplication::activeModalWidget() == box;
        QTest::mouseClick(box->btnClose, Qt::LeftButton);
    });
    QCOMPARE(shown, contactAddress);
    // Exactly one URL: the click must open mail once and leave the box open.
    QCOMPARE(mail.urls, QList<QUrl> { QUrl(u"mailto:"_s + contactAddress) });
    QVERIFY(openAfterClick);
    QTRY_COMPARE(QApplication::focusWidget(), form->btnAbout);
}

void TestAbout::captionsAreWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Latin name") << u"lProgNameEn"_s << u"Dalvorin"_s;
    QTest::newRow("Russian name") << u"lProgNameRu"_s << u"Далворин"_s;
    QTest::newRow("made") << u"lAbout1"_s
                          << u"Эта программа была сделана в период с 30 декабря 2000 года по 3 "
                             "января 2001 года"_s;
    QTest::newRow("reworked") << u"lAbout2"_s
                              << u"Доработана в период с 25 по 26 февраля 2001 года"_s;
    QTest::newRow("programmer") << u"lAbout3"_s << u"Программист: Quellmar"_s;
    QTest::newRow("e-mail") << u"le_mail"_s << u"e-mail:"_s;
    QTest::newRow("address") << u"lquellmar"_s << contactAddress;
    QTest::newRow("button") << u"btnClose"_s << u"Закрыть"_s;
}

// The box is shown so that its layout has sized the widgets. The name is looked up as a button
// first, judged by its size hint; otherwise a label of that name must exist.
void TestAbout::captionsAreWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    TFormAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (const auto* button = box.findChild<const QPushButton*>(name)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(button->sizeHint().width() <= button->width());
        return;
    }
    const auto* label = box.findChild<const QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    // Measured as QLabel draws plain text: in its contents, aligned, wrapped when it wraps.
    const QRect room = label->contentsRect();
    // These are the label's own alignment and wrap flags, so a wrapping label is judged by the
    // height its lines need and a single-line label by its width.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
    QVERIFY2(room.contains(needed),
        qPrintable(u"needs %1 x %2, has %3 x %4"_s.arg(needed.width())
                       .arg(needed.height())
                       .arg(room.width())
                       .arg(room.height())));
}

int main(int argc, char* argv[])
{
    // The application object must exist before any widget; qExec runs each private slot with init
    // and cleanup around it.
    platform::TApplication app(argc, argv);
    TestAbout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_about.moc"
