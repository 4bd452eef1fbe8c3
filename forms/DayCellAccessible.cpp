#include "DayCellAccessible.h"

#include "Main.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace {

// A day cell is a read-only edit box holding a number; a reader going through the grid with
// Tab should hear the date that number stands for. The number itself stays readable as the
// cell's text, as an edit box's is, for a braille display or a reader's review of the line.
class TDayCellAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TDayCellAccessible(QLineEdit* cell)
        : QAccessibleWidget(cell, QAccessible::EditableText)
    { }

    QString text(QAccessible::Text t) const override
    {
        const auto* form = qobject_cast<const TMainForm*>(cell()->window());
        switch (t) {
        case QAccessible::Name:
            return form ? form->DayCellName(cell()) : QString();
        case QAccessible::Description:
            return form ? form->DayCellDescription(cell()) : QString();
        case QAccessible::Value:
            return cell()->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text, the cursor and the selection of the edit box; the cell is read-only, so only
    // the cursor and the selection can be set.
    QString text(int startOffset, int endOffset) const override
    {
        return cell()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(cell()->text().size()); }
    int cursorPosition() const override { return cell()->cursorPosition(); }
    void setCursorPosition(int position) override { cell()->setCursorPosition(position); }
    int selectionCount() const override { return cell()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && cell()->hasSelectedText()) {
            *startOffset = cell()->selectionStart();
            *endOffset = cell()->selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            cell()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            cell()->setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override
    {
        // The cell is a box of one or two digits: each takes an even share of its width.
        const int count = characterCount();
        if (offset < 0 || offset >= count)
            return {};
        const QRect box = cell()->rect();
        const int width = box.width() / count;
        return QRect(cell()->mapToGlobal(QPoint(box.left() + offset * width, box.top())),
            QSize(width, box.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const int count = characterCount();
        const QPoint local = cell()->mapFromGlobal(point);
        if (count == 0 || !cell()->rect().contains(local))
            return -1;
        return std::min(count - 1, local.x() * count / std::max(1, cell()->width()));
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QLineEdit* cell() const { return static_cast<QLineEdit*>(widget()); }
};

// The year's length is read as one text with its caption, "Дней в году: 365", which the caption
// label carries as its name; the number alone, a separate label before the caption, is left
// out of what a reader goes through.
class TYearDaysAccessible : public QAccessibleWidget
{
public:
    explicit TYearDaysAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        return s;
    }
};

// The month list is named by what it is, "Месяц", and its value is the month it shows: Qt names
// a drop-down list on Linux by its current text alone, counting on a label beside it, and this
// list has none. Its one child is the open list, as Qt's own gives it, and it opens on the
// reader's command as it does on Alt+Down. The month is also its text, read-only, as a screen
// reader takes a drop-down list's shown text when Qt no longer puts it in the name.
class TMonthListAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TMonthListAccessible(QComboBox* list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    { }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return QStringLiteral("Месяц");
        case QAccessible::Value:
            return list()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return list()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && list()->view() ? QAccessible::queryAccessibleInterface(list()->view())
                                            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList { showMenuAction(), pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            list()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The shown month as a text without a cursor or selection of its own.
    QString text(int startOffset, int endOffset) const override
    {
        return list()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(list()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    int selectionCount() const override { return 0; }
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* dayCellFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // The cells are named by the main window as it makes them.
    if (className == u"QLineEdit" && object->objectName().startsWith(QStringLiteral("DayEdit_")))
        return new TDayCellAccessible(static_cast<QLineEdit*>(object));
    // Known by its window rather than its name: the list already raises events while it is
    // being filled, before it is named, and Qt keeps the interface made then.
    if (className == u"QComboBox" && qobject_cast<const TMainForm*>(object->parent()))
        return new TMonthListAccessible(static_cast<QComboBox*>(object));
    if (className == u"QLabel" && object->objectName() == u"lYearDaysCnt")
        return new TYearDaysAccessible(widget);
    // A plain top-level widget would be announced as a filler; it is the program's window.
    if (className == u"TMainForm")
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallDayCellAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(dayCellFactory);
        return true;
    }();
    (void)installed;
}
