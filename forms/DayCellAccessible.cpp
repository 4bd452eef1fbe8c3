#include "DayCellAccessible.h"

#include "Main.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace {

// A day cell is a read-only edit box holding a number; a reader going through the grid with
// Tab should hear the date that number stands for.
class TDayCellAccessible : public QAccessibleWidget
{
public:
    explicit TDayCellAccessible(QLineEdit* cell)
        : QAccessibleWidget(cell, QAccessible::EditableText)
    { }

    QString text(QAccessible::Text t) const override
    {
        const auto* cell = static_cast<const QLineEdit*>(widget());
        const auto* form = qobject_cast<const TMainForm*>(cell->window());
        switch (t) {
        case QAccessible::Name:
            return form ? form->DayCellName(cell) : QString();
        case QAccessible::Description:
            return form ? form->DayCellDescription(cell) : QString();
        case QAccessible::Value:
            return cell->text();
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
};

QAccessibleInterface* dayCellFactory(const QString& className, QObject* object)
{
    // The cells are named by the main window as it makes them.
    if (className == u"QLineEdit" && object
        && object->objectName().startsWith(QStringLiteral("DayEdit_")))
        return new TDayCellAccessible(static_cast<QLineEdit*>(object));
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
