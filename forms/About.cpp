#include "About.h"

#include "Application.h"
#include "FitTexts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

namespace {

// Set when the program is built (CMake cache variable DALVORIN_CONTACT_EMAIL).
QString contactAddress()
{
    return QStringLiteral(DALVORIN_CONTACT_EMAIL);
}

} // namespace

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    platform::UseInstalledFont(this);
    setupUi(this);
    setFixedSize(size());
    platform::KeepTextsFitted(this);
    lquellmar->setText(contactAddress());
    lquellmar->installEventFilter(this);
    connect(btnClose, &QPushButton::clicked, this, platform::Guarded([this] { btnCloseClick(); }));

    platform::CentreOnScreen(this);
}

void TFormAbout::btnCloseClick()
{
    close();
}

void TFormAbout::lquellmarClick()
{
    // Without a mail program the click does nothing: the box has no other way to offer.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + contactAddress()));
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* event)
{
    // A label has no click of its own: the left button let go over it is one. The label got
    // the press too, since the release goes to the widget the press went to.
    if (watched == lquellmar && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton
            && lquellmar->rect().contains(mouse->position().toPoint()))
            lquellmarClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAbout::keyPressEvent(QKeyEvent* event)
{
    // QDialog takes Escape for a cancel button, which this box does not have. Enter and Space
    // need nothing here: the focused push button takes them itself.
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}

void ShowAboutForm()
{
    platform::ShowModal<TFormAbout>();
}
