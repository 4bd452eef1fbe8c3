#include "UpDown.h"

#include "core/CommandLine.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QValidator>
#include <QWheelEvent>

namespace platform {
namespace {

// What the edit box takes, typed or pasted: a sign first, then digits, with the blanks and
// group separators the spinner itself writes. "-" alone or nothing is on the way to a year.
class TPositionValidator : public QValidator
{
public:
    explicit TPositionValidator(TUpDown* upDown)
        : QValidator(upDown)
        , upDown_(upDown)
    { }

    State validate(QString& input, int& /*position*/) const override
    {
        const QLocale loc = upDown_->associate() ? upDown_->associate()->locale() : QLocale();
        const QString minus = loc.negativeSign() + u'-';
        const QString group = loc.groupSeparator();
        bool digits = false;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c >= u'0' && c <= u'9')
                digits = true;
            else if (i == 0 && (minus.contains(c) || core::IsMinusSign(c.unicode())))
                continue;
            else if (!c.isSpace() && !group.contains(c))
                return Invalid;
        }
        return digits ? Acceptable : Intermediate;
    }

private:
    TUpDown* upDown_;
};

// The Windows control's timing for a held arrow.
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 100;

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent)
    , up_(arrowButton(this, Qt::UpArrow, QStringLiteral("upButton")))
    , down_(arrowButton(this, Qt::DownArrow, QStringLiteral("downButton")))
{
    setFocusPolicy(Qt::NoFocus);
    // A step happens when the arrow goes down, and again at each auto-repeat; an auto-repeating
    // button emits pressed() for both, and nothing more on the final release.
    connect(up_, &QToolButton::pressed, this, [this] { arrowPressed(Button::Up); });
    connect(down_, &QToolButton::pressed, this, [this] { arrowPressed(Button::Down); });
    // The wheel over an arrow is ours, whether or not Qt would pass it on from the button.
    up_->installEventFilter(this);
    down_->installEventFilter(this);
}

void TUpDown::arrowPressed(Button button)
{
    // The arrows take no focus themselves: they hand it to the edit box, as the Windows control
    // does, with its text selected, so that typing replaces the year and Up and Down go on
    // stepping. Otherwise the focus would stay wherever it was, on a control whose meaning the
    // step has just changed.
    if (edit_ && !edit_->hasFocus())
        edit_->setFocus(Qt::MouseFocusReason);
    step(button);
    if (edit_)
        edit_->selectAll();
}

void TUpDown::wheelStep(QWheelEvent* event)
{
    // One step per notch (120 eighths of a degree) in the direction the wheel turned; the
    // finer deltas of a touchpad add up to notches.
    wheelRemainder_ += event->angleDelta().y();
    while (wheelRemainder_ >= 120) {
        wheelRemainder_ -= 120;
        step(Button::Up);
    }
    while (wheelRemainder_ <= -120) {
        wheelRemainder_ += 120;
        step(Button::Down);
    }
    event->accept();
}

void TUpDown::setAssociate(QLineEdit* edit)
{
    if (edit_)
        edit_->removeEventFilter(this);
    edit_ = edit;
    if (edit_) {
        edit_->installEventFilter(this);
        edit_->setValidator(new TPositionValidator(this));
        writeText();
    }
}

void TUpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    writeText();
}

int TUpDown::position()
{
    int typed = 0;
    if (edit_ && parsePosition(edit_->text(), &typed))
        position_ = typed;
    return position_;
}

void TUpDown::setPosition(int value)
{
    position_ = std::clamp(value, minimum_, maximum_);
    writeText();
}

QLocale TUpDown::locale() const
{
    return edit_ ? edit_->locale() : QWidget::locale();
}

QString TUpDown::positionText(int value) const
{
    // Grouped by threes with the locale's separator, as the Windows control does for any
    // number of four or more digits. The C locale has no separator of its own (Qt lends it a
    // comma): a user without a locale reads plain digits.
    const QLocale loc = locale();
    const QString digits = QString::number(std::abs(static_cast<long long>(value)));
    const bool grouped = loc.language() != QLocale::C;
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0)
            text += loc.groupSeparator();
        text += digits[i];
    }
    return value < 0 ? loc.negativeSign() + text : text;
}

bool TUpDown::parsePosition(const QString& text, int* value) const
{
    // Accepts the text with or without group separators (the locale's, or blanks of any kind)
    // and with the locale's minus sign or any the core takes before a year.
    const QLocale loc = locale();
    const QString group = loc.groupSeparator();
    const QString minus = loc.negativeSign();
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace() || group.contains(c))
            continue;
        plain += minus.contains(c) || core::IsMinusSign(c.unicode()) ? QChar(u'-') : c;
    }
    bool ok = false;
    const long long number = plain.toLongLong(&ok, 10);
    if (!ok || number < minimum_ || number > maximum_)
        return false;
    *value = static_cast<int>(number);
    return true;
}

void TUpDown::step(Button button)
{
    const int from = position();
    if ((button == Button::Up && from >= maximum_) || (button == Button::Down && from <= minimum_))
        return;
    bool allow = true;
    emit changing(&allow);
    if (!allow)
        return;
    // The changing handler may have moved the position; the step starts from where it left it.
    const int start = position_;
    setPosition(button == Button::Up ? start + 1 : start - 1);
    if (position_ != start)
        emit clicked(position_ > start ? Button::Up : Button::Down);
}

void TUpDown::writeText()
{
    if (edit_)
        edit_->setText(positionText(position_));
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    // The type is checked first: while the edit box is being destroyed it still sends events
    // here, and it must not be looked at as a QLineEdit then.
    if (event->type() == QEvent::KeyPress && watched == edit_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up)
            step(Button::Up);
        else if (key == Qt::Key_Down)
            step(Button::Down);
    } else if (event->type() == QEvent::Wheel
        && (watched == edit_ || watched == up_ || watched == down_)) {
        wheelStep(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
    QWidget::resizeEvent(event);
}

} // namespace platform
