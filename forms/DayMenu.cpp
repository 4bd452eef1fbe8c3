#include "DayMenu.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <array>

namespace {

struct MarkItem
{
    TDayMark mark;
    const char16_t* text;
    QRgb color;
};

// In the order the window applies the colours, which the menu keeps.
constexpr std::array<MarkItem, 5> kItems { {
    { TDayMark::Red, u"Красный", 0xFF0000 },
    { TDayMark::Blue, u"Синий", 0x0000FF },
    { TDayMark::Lime, u"Зелёный", 0x00FF00 },
    { TDayMark::Aqua, u"Голубой", 0x00FFFF },
    { TDayMark::Fuchsia, u"Пурпурный", 0xFF00FF },
} };

// A square of the colour in a dark frame, so that the light colours show on a light menu; the
// day's present colour carries a tick, which the style alone would show only as a faint frame
// around the icon.
QIcon swatch(QColor color, bool ticked, const QWidget* parent)
{
    const int size = 16;
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(color);
    painter.drawRect(QRectF(1.5, 1.5, size - 3, size - 3));
    if (ticked) {
        // Black on the light colours, white on the dark ones.
        const bool light = qGray(color.rgb()) > 128;
        painter.setPen(
            QPen(light ? Qt::black : Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        const QPointF tick[] = { { 4.0, 8.5 }, { 7.0, 11.5 }, { 12.0, 4.5 } };
        painter.drawPolyline(tick, 3);
    }
    return QIcon(pixmap);
}

} // namespace

QColor DayMarkColor(TDayMark Mark)
{
    for (const MarkItem& item : kItems) {
        if (item.mark == Mark)
            return QColor::fromRgb(item.color);
    }
    return {};
}

std::optional<TDayMark> ChooseDayMark(
    QWidget* Parent, TDayMark Current, const QPoint& Position, const QString& Title)
{
    QMenu menu(Parent);
    menu.setObjectName(QStringLiteral("DayMenu"));
    if (!Title.isEmpty()) {
        // Says, not does: the colours below act on the entry it names.
        menu.addAction(Title)->setEnabled(false);
        menu.addSeparator();
    }
    for (const MarkItem& item : kItems) {
        const bool shown = item.mark == Current;
        QAction* action = menu.addAction(
            swatch(DayMarkColor(item.mark), shown, Parent), QString::fromUtf16(item.text));
        action->setCheckable(true);
        action->setChecked(shown);
        action->setData(static_cast<int>(item.mark));
    }
    menu.addSeparator();
    QAction* unmark = menu.addAction(QStringLiteral("Снять отметку"));
    unmark->setData(static_cast<int>(TDayMark::None));
    // A day without a mark has none to take off.
    unmark->setEnabled(Current != TDayMark::None);

    const QAction* chosen = menu.exec(Position);
    if (!chosen)
        return std::nullopt;
    return static_cast<TDayMark>(chosen->data().toInt());
}
