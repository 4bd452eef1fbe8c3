#include "FitTexts.h"

#include <QEvent>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace platform {
namespace {

// Where the window description put a label, kept on the label itself.
constexpr char kPlannedPlace[] = "dalvorinPlannedPlace";

QRect plannedPlace(QLabel* label)
{
    const QVariant kept = label->property(kPlannedPlace);
    if (kept.isValid())
        return kept.toRect();
    label->setProperty(kPlannedPlace, label->geometry());
    return label->geometry();
}

// The width the label needs for its text, in the metrics QLabel lays the text out with. A
// wrapping label wraps at its planned width and needs more only for a word longer than that.
int neededWidth(const QLabel* label, const QRect& planned)
{
    const int margins = label->width() - label->contentsRect().width();
    const QFontMetrics metrics = label->fontMetrics();
    int text = metrics.horizontalAdvance(label->text());
    if (label->wordWrap()) {
        const QRect room(0, 0, planned.width() - margins, planned.height());
        text = metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text())
                   .width();
    }
    return text + margins;
}

class TextFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::ScreenChangeInternal:
            FitTexts(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FitTexts(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->window() != window || label->text().isEmpty())
            continue;
        const QRect planned = plannedPlace(label);
        const int growth = neededWidth(label, planned) - planned.width();
        QRect place = planned;
        if (growth > 0) {
            place.setLeft(planned.left() - growth / 2);
            place.setWidth(planned.width() + growth);
            const QRect room = label->parentWidget()->contentsRect();
            if (place.right() > room.right())
                place.moveRight(room.right());
            if (place.left() < room.left())
                place.moveLeft(room.left());
        }
        label->setGeometry(place);
    }
}

void KeepTextsFitted(QWidget* window)
{
    window->installEventFilter(new TextFitter(window));
}

} // namespace platform
