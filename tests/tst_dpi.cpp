// No text of any window is cut off at the screen's resolution. CTest runs this program once per
// resolution a desktop sets (tests/with-xft-dpi.sh puts Xft.dpi in the X resources of a private
// X server, and one run raises only Qt's font resolution); EXPECTED_DPI names the resolution
// the run is for, so that a run where the setting did not take is not passed as one that did.
// Every control's text, in the window's own font metrics, must fit the area its style leaves
// for text; at 96 dpi every control keeps the place and size of its window description.
#include "About.h"
#include "Application.h"
#include "Main.h"
#include "SaveTo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString rectText(const QRect& r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The option a control hands its style when it paints.
template <typename Widget, typename Option> struct Painted : Widget
{
    static Option option(const Widget* widget)
    {
        Option result;
        void (Widget::*init)(Option*) const = &Painted::initStyleOption;
        (widget->*init)(&result);
        return result;
    }
};

// What of the texts does not fit, one line per text: the control, the text, the room it needs
// and the room it has.
class Misfits
{
public:
    void check(const QWidget* control, const QString& text, const QRect& area, int flags = 0)
    {
        // The metrics the controls lay their text out with.
        const QFontMetrics metrics = control->fontMetrics();
        QSize need(metrics.horizontalAdvance(text), metrics.height());
        if (flags & Qt::TextWordWrap)
            need = metrics.boundingRect(area, flags, text).size();
        if (need.width() > area.width() || need.height() > area.height())
            lines_ << u"%1 \"%2\": needs %3x%4, has %5"_s.arg(control->objectName(), text)
                          .arg(need.width())
                          .arg(need.height())
                          .arg(rectText(area));
    }
    void add(const QString& line) { lines_ << line; }
    void outside(const QWidget* control, const QRect& place, const QRect& room)
    {
        if (!room.contains(place))
            lines_ << u"%1 at %2 outside %3"_s.arg(
                control->objectName(), rectText(place), rectText(room));
    }
    QString text() const { return lines_.join(u'\n'); }
    bool empty() const { return lines_.isEmpty(); }

private:
    QStringList lines_;
};

// Where a line edit draws its text: inside the style's contents, less the margins QLineEdit
// keeps around its text line (two pixels across, one down), to which it clips the text.
QRect lineEditText(const QLineEdit* edit)
{
    const auto option = Painted<QLineEdit, QStyleOptionFrame>::option(edit);
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins())
        .adjusted(2, 1, -2, -1);
}

// The controls of the window itself, not of a window it owns (the export's file dialog).
template <typename Control> QList<const Control*> controlsOf(const QWidget* window)
{
    QList<const Control*> result = window->findChildren<const Control*>();
    result.removeIf([window](const Control* control) { return control->window() != window; });
    return result;
}

void checkWindow(const QWidget* window, Misfits& misfits)
{
    for (const QLabel* label : controlsOf<QLabel>(window)) {
        const int flags = label->wordWrap() ? int(Qt::TextWordWrap | label->alignment()) : 0;
        misfits.check(label, label->text(), label->contentsRect(), flags);
        // Nowhere into the window's edge, nor over a group box's frame.
        misfits.outside(label, label->geometry(), label->parentWidget()->contentsRect());
    }
    for (const QPushButton* button : controlsOf<QPushButton>(window)) {
        const auto option = Painted<QPushButton, QStyleOptionButton>::option(button);
        misfits.check(button, button->text(),
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
    }
    for (const QRadioButton* radio : controlsOf<QRadioButton>(window)) {
        const auto option = Painted<QRadioButton, QStyleOptionButton>::option(radio);
        misfits.check(radio, radio->text(),
            radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio));
    }
    for (const QGroupBox* box : controlsOf<QGroupBox>(window)) {
        const auto option = Painted<QGroupBox, QStyleOptionGroupBox>::option(box);
        const QRect caption = box->style()->subControlRect(
            QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        misfits.check(box, box->title(), caption);
        misfits.outside(box, caption, box->rect());
    }
    for (const QComboBox* combo : controlsOf<QComboBox>(window)) {
        const auto option = Painted<QComboBox, QStyleOptionComboBox>::option(combo);
        const QRect field = combo->style()->subControlRect(
            QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i)
            misfits.check(combo, combo->itemText(i), field);
    }
    for (const QLineEdit* edit : controlsOf<QLineEdit>(window)) {
        // A day cell must hold the widest day number, whatever month it shows now.
        QString text = edit->text();
        if (edit->isReadOnly()) {
            const QFontMetrics metrics = edit->fontMetrics();
            for (int day = 1; day <= 31; ++day) {
                const QString number = QString::number(day);
                if (metrics.horizontalAdvance(number) > metrics.horizontalAdvance(text))
                    text = number;
            }
        }
        misfits.check(edit, text, lineEditText(edit));
    }
}

// The place of every control the window places itself (in it or in one of its group boxes), by
// name; a control's own parts (the spinner's arrows) are placed by the control.
QHash<QString, QRect> places(const QWidget* window)
{
    QHash<QString, QRect> result;
    for (const QWidget* control : controlsOf<QWidget>(window)) {
        const QWidget* parent = control->parentWidget();
        if (parent == window || qobject_cast<const QGroupBox*>(parent))
            result.insert(control->objectName(), control->geometry());
    }
    return result;
}

// Every control keeps the place its window description gives it, except a label too narrow for
// its text: that one only widens, around its centre unless its parent's edge stops it, and over
// no control it was clear of.
void checkPlaces(const QWidget* window, const QHash<QString, QRect>& planned, Misfits& misfits)
{
    const QHash<QString, QRect> now = places(window);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const QRect was = planned.value(it.key());
        const QRect is = it.value();
        const auto* label = window->findChild<const QLabel*>(it.key());
        const bool widened = label && is.width() > was.width() && is.top() == was.top()
            && is.height() == was.height();
        const QRect room = widened ? label->parentWidget()->contentsRect() : QRect();
        const bool centred = qAbs((is.left() + is.right()) - (was.left() + was.right())) <= 1
            || is.left() == room.left() || is.right() == room.right();
        if (is != was && !(widened && centred))
            misfits.add(u"%1 moved from %2 to %3"_s.arg(it.key(), rectText(was), rectText(is)));
        if (!widened)
            continue;
        for (auto other = now.cbegin(); other != now.cend(); ++other) {
            const QWidget* sibling = window->findChild<const QWidget*>(other.key());
            if (other.key() != it.key() && sibling->parentWidget() == label->parentWidget()
                && other.value().intersects(is) && !planned.value(other.key()).intersects(was))
                misfits.add(u"%1 over %2"_s.arg(it.key(), other.key()));
        }
    }
}

} // namespace

class TestDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void textsWhole_data();
    void textsWhole();
};

void TestDpi::initTestCase()
{
    // Digits grouped as a Russian desktop groups them: the widest year is "-32 768".
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const int expected = qEnvironmentVariableIntValue("EXPECTED_DPI");
    QVERIFY2(expected > 0, "EXPECTED_DPI names the resolution this run is for");
    const QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()), expected);
}

void TestDpi::cleanupTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestDpi::textsWhole_data()
{
    using Make = std::function<std::unique_ptr<QWidget>()>;
    QTest::addColumn<Make>("make");
    QTest::newRow("main window") << Make([] {
        auto window = std::make_unique<TMainForm>(-32768, 12, 31, TMainForm::TStyle::New);
        return std::unique_ptr<QWidget>(std::move(window));
    });
    QTest::newRow("export dialog") << Make([] { return std::make_unique<TSaveToForm>(); });
    QTest::newRow("about box") << Make([] { return std::make_unique<TFormAbout>(); });
}

void TestDpi::textsWhole()
{
    using Make = std::function<std::unique_ptr<QWidget>()>;
    QFETCH(Make, make);
    const std::unique_ptr<QWidget> window = make();
    // As the window description placed them: the controls are made, not yet shown.
    const QHash<QString, QRect> planned = places(window.get());
    const QSize plannedSize = window->size();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    Misfits misfits;
    checkWindow(window.get(), misfits);
    QCOMPARE(window->size(), plannedSize);
    checkPlaces(window.get(), planned, misfits);
    QVERIFY2(misfits.empty(), qPrintable(u"\n"_s + misfits.text()));
}

int main(int argc, char* argv[])
{
    platform::TApplication app(argc, argv);
    TestDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dpi.moc"
