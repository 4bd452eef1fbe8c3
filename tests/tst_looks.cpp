// How the windows look where Qt's own drawing would part from the layout Dalvorin was drawn
// for: group-box captions on the frame line with every control inside the frame, and in the
// about box the program's names centred and "e-mail:" set apart from the address.
#include "About.h"
#include "Application.h"
#include "Main.h"
#include "SaveTo.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The etched frame is two lines wide, a shadow line and a highlight line.
constexpr int kFrameLines = 2;

// The option QGroupBox hands its style when it paints.
struct GroupBoxOption : QGroupBox
{
    static QStyleOptionGroupBox of(const QGroupBox* box)
    {
        QStyleOptionGroupBox option;
        void (QGroupBox::*init)(QStyleOptionGroupBox*) const = &GroupBoxOption::initStyleOption;
        (box->*init)(&option);
        return option;
    }
};

QString rectText(const QRect& r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where a plain-text label draws its text, in its parent's coordinates.
QRect drawnText(const QLabel* label)
{
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return label->style()
        ->itemTextRect(
            label->fontMetrics(), label->contentsRect(), flags, label->isEnabled(), label->text())
        .translated(label->pos());
}

} // namespace

class TestLooks : public QObject
{
    Q_OBJECT

private slots:
    void groupBoxFrames_data();
    void groupBoxFrames();
    void programNamesCentred_data();
    void programNamesCentred();
    void mailCaptionApartFromAddress();
    void windowFonts_data();
    void windowFonts();
};

void TestLooks::groupBoxFrames_data()
{
    QTest::addColumn<bool>("mainWindow"); // else the export dialog
    QTest::addColumn<QString>("name");
    QTest::newRow("days") << true << u"gBoxDays"_s;
    QTest::newRow("reckoning") << true << u"rgStyle"_s;
    QTest::newRow("orientation") << false << u"rgOrientation"_s;
}

void TestLooks::groupBoxFrames()
{
    QFETCH(bool, mainWindow);
    QFETCH(QString, name);
    std::unique_ptr<QWidget> window;
    if (mainWindow)
        window = std::make_unique<TMainForm>(QDate(2026, 12, 15));
    else
        window = std::make_unique<TSaveToForm>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* box = window->findChild<QGroupBox*>(name);
    QVERIFY(box);

    const QStyleOptionGroupBox option = GroupBoxOption::of(box);
    const QRect frame
        = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect label
        = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QRect inside = frame.adjusted(kFrameLines, kFrameLines, -kFrameLines, -kFrameLines);

    // The caption sits on the frame's top line, whole and within the box.
    const double captionMiddle = label.top() + label.height() / 2.0;
    QVERIFY2(qAbs(captionMiddle - frame.top()) <= 1.0,
        qPrintable(u"caption %1, frame %2"_s.arg(rectText(label), rectText(frame))));
    QVERIFY2(box->rect().contains(label), qPrintable(rectText(label)));
    QVERIFY2(label.width() >= box->fontMetrics().horizontalAdvance(box->title())
            && label.height() >= box->fontMetrics().height(),
        qPrintable(rectText(label)));

    // The frame and caption drawn alone, without the controls: nothing of them may lie where a
    // control is.
    QImage drawn(box->size(), QImage::Format_ARGB32);
    drawn.fill(box->palette().color(box->backgroundRole()));
    box->render(&drawn, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRgb background = box->palette().color(box->backgroundRole()).rgba();

    const auto controls = box->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly);
    QVERIFY(!controls.isEmpty());
    for (const QWidget* control : controls) {
        const QRect place = control->geometry();
        const QString where = control->objectName() + u' ' + rectText(place);
        QVERIFY2(inside.contains(place),
            qPrintable(where + u" outside the frame's lines, inside "_s + rectText(inside)));
        QVERIFY2(!place.intersects(label), qPrintable(where + u" under the caption"_s));
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                if (drawn.pixel(x, y) != background)
                    QFAIL(qPrintable(where + u": drawn at %1,%2"_s.arg(x).arg(y)));
            }
        }
    }
}

void TestLooks::programNamesCentred_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Latin") << u"lProgNameEn"_s;
    QTest::newRow("Cyrillic") << u"lProgNameRu"_s;
}

void TestLooks::programNamesCentred()
{
    QFETCH(QString, name);
    TFormAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto* label = box.findChild<const QLabel*>(name);
    QVERIFY(label);
    // The other lines of the box centre on its middle.
    const QRect text = drawnText(label);
    const double middle = text.left() + text.width() / 2.0;
    QVERIFY2(qAbs(middle - box.width() / 2.0) <= 1.0, qPrintable(rectText(text)));
}

void TestLooks::mailCaptionApartFromAddress()
{
    TFormAbout box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect caption = drawnText(box.le_mail);
    const QRect address = drawnText(box.lquellmar);
    QVERIFY2(caption.left() + caption.width() + 3 <= address.left(),
        qPrintable(rectText(caption) + u" then "_s + rectText(address)));
    // Whole, on one line.
    QVERIFY2(box.le_mail->contentsRect().translated(box.le_mail->pos()).contains(caption),
        qPrintable(rectText(caption)));
    QVERIFY2(
        caption.height() < 2 * box.le_mail->fontMetrics().height(), qPrintable(rectText(caption)));
    // The address stays where it was drawn.
    QCOMPARE(address.topLeft(), QPoint(54, 142));
}

void TestLooks::windowFonts_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main") << u"main"_s;
    QTest::newRow("about") << u"about"_s;
    QTest::newRow("export") << u"export"_s;
}

void TestLooks::windowFonts()
{
    QFETCH(QString, window);
    // The Windows sans serif the windows are described with, as the substitutions resolve it.
    QFont described(u"MS Sans Serif"_s, 8);
    described.setStyleStrategy(QFont::PreferNoShaping);
    const QString family = QFontInfo(described).family();

    std::unique_ptr<QWidget> shown;
    if (window == u"main")
        shown = std::make_unique<TMainForm>(QDate(2026, 12, 15));
    else if (window == u"about")
        shown = std::make_unique<TFormAbout>();
    else
        shown = std::make_unique<TSaveToForm>();
    QCOMPARE(QFontInfo(shown->font()).pointSize(), 8);
    QCOMPARE(shown->font().styleStrategy(), QFont::PreferNoShaping);
    const auto controls = shown->findChildren<const QWidget*>();
    QVERIFY(!controls.isEmpty());
    for (const QWidget* control : controls + QList<const QWidget*> { shown.get() }) {
        if (control->window() == shown.get())
            QCOMPARE(QFontInfo(control->font()).family() + u' ' + control->objectName(),
                family + u' ' + control->objectName());
    }
    // Asked for by a family that is installed, the font is found without a search of them all.
    QVERIFY2(QFontDatabase::families().contains(shown->font().family(), Qt::CaseInsensitive),
        qPrintable(shown->font().family()));
    // Any other font is left as it is asked for.
    const QFont other(u"Nimbus Sans"_s, 8);
    QCOMPARE(platform::InstalledFont(other), other);
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    TestLooks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_looks.moc"
