#include "GroupBoxStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace platform {
namespace {

// Where the caption starts, from the box's left edge.
constexpr int kCaptionIndent = 8;
// The etched edge: a shadow line, and a highlight line one pixel further in at the top and
// left, one pixel further out at the bottom and right.
constexpr int kEdge = 2;

class TGroupBoxStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
        SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget) const override;

private:
    // A box with a check box in its caption is left to the application's style.
    static const QStyleOptionGroupBox* plainBox(
        ComplexControl control, const QStyleOptionComplex* option);
};

const QStyleOptionGroupBox* TGroupBoxStyle::plainBox(
    ComplexControl control, const QStyleOptionComplex* option)
{
    if (control != CC_GroupBox)
        return nullptr;
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    return box && !(box->subControls & SC_GroupBoxCheckBox) ? box : nullptr;
}

QRect TGroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
    SubControl subControl, const QWidget* widget) const
{
    const QStyleOptionGroupBox* box = plainBox(control, option);
    if (!box)
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    // The frame's top edge lies at half the caption's height, so the line runs through the
    // caption's middle.
    const int textHeight = box->fontMetrics.height();
    const QRect frame = box->rect.adjusted(0, textHeight / 2, 0, 0);
    QRect label;
    if (!box->text.isEmpty()) {
        const int width = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
        label = visualRect(box->direction, box->rect,
            QRect(box->rect.left() + kCaptionIndent, box->rect.top(), width, textHeight));
    }
    switch (subControl) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxLabel:
        return label;
    case SC_GroupBoxContents: {
        const int top = qMax(frame.top() + kEdge, label.isValid() ? label.bottom() + 1 : 0);
        return QRect(QPoint(frame.left() + kEdge, top),
            QPoint(frame.right() - kEdge, frame.bottom() - kEdge));
    }
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void TGroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
    QPainter* painter, const QWidget* widget) const
{
    const QStyleOptionGroupBox* box = plainBox(control, option);
    if (!box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect label = proxy()->subControlRect(control, option, SC_GroupBoxLabel, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);

    if (box->subControls & SC_GroupBoxFrame) {
        // Drawn with lines alone: the application's style would load a picture (and with it
        // the image plugins) for its frame.
        const QRect frame = proxy()->subControlRect(control, option, SC_GroupBoxFrame, widget);
        const int gapLeft = label.isValid() ? label.left() : frame.right() + 1;
        const int gapRight = label.isValid() ? label.right() : frame.right() + 1;
        const auto rectangle = [&](const QRect& r, const QColor& color) {
            painter->setPen(QPen(color, 1));
            // The top line stops short of the caption and goes on after it.
            if (gapLeft > r.left())
                painter->drawLine(r.left(), r.top(), qMin(r.right(), gapLeft - 1), r.top());
            if (gapRight < r.right())
                painter->drawLine(qMax(r.left(), gapRight + 1), r.top(), r.right(), r.top());
            painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom());
            painter->drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
            painter->drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
        };
        // The shadow comes last, so that it wins where the two lines cross.
        rectangle(frame.adjusted(1, 1, 0, 0), box->palette.color(QPalette::Light));
        rectangle(frame.adjusted(0, 0, -1, -1), box->palette.color(QPalette::Dark));
    }

    if ((box->subControls & SC_GroupBoxLabel) && label.isValid()) {
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget))
            flags |= Qt::TextHideMnemonic;
        proxy()->drawItemText(painter, label, flags, box->palette,
            box->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
    }
    painter->restore();
}

QStyle* etchedFrameStyle()
{
    // Built on a style of the application's kind, which draws everything but the frame and
    // caption. Owned by the application; a box holds only a guarded pointer to its style.
    static QPointer<QStyle> style;
    if (!style) {
        style = new TGroupBoxStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void UseEtchedFrame(QGroupBox* box)
{
    box->setStyle(etchedFrameStyle());
}

} // namespace platform
