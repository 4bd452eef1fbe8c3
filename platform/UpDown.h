// An up-down spinner bound to an edit box, behaving like the Windows up-down control that the
// year entry was designed around:
// - the position lives in the bound edit box's text, written with the locale's digit grouping
//   (1 917; none for the C locale) and read back from it before every step, so a typed year is
//   where a step starts; text that is not a number in range leaves the last valid position;
// - the edit box takes only what could be a number, typed or pasted: a minus first, digits,
//   blanks and group separators;
// - each step is 1, with no wrap-around and no acceleration; holding an arrow repeats;
// - Up and Down pressed in the edit box step too, and so does the mouse wheel over either, one
//   step per notch;
// - pressing an arrow gives the edit box the focus and leaves its text selected;
// - a step emits changing() first, whose handler may still move the position, and clicked()
//   after it only when the position changed (Up when it grew, Down when it shrank);
// - setPosition() from code emits nothing.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace platform {

class TUpDown : public QWidget
{
    Q_OBJECT

public:
    enum class Button { Up = 0, Down = 1 };
    Q_ENUM(Button)

    explicit TUpDown(QWidget* parent = nullptr);

    void setAssociate(QLineEdit* edit);
    QLineEdit* associate() const { return edit_; }

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }

    // Reads the position back from the edit box's text first.
    int position();
    void setPosition(int value);

    // Formats a position as the edit box shows it, and reads such text back.
    QString positionText(int value) const;
    bool parsePosition(const QString& text, int* value) const;

    // One step, as a click on an arrow does.
    void step(Button button);

signals:
    void changing(bool* allowChange);
    void clicked(platform::TUpDown::Button button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrowPressed(Button button);
    void wheelStep(QWheelEvent* event);
    QLocale locale() const;
    void writeText();

    QToolButton* up_;
    QToolButton* down_;
    QPointer<QLineEdit> edit_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int wheelRemainder_ = 0; // wheel turn not yet a whole notch, in eighths of a degree
};

} // namespace platform
