#include "Application.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

namespace platform {
namespace {

const QString kTitle = QStringLiteral("Dalvorin");

// The 8-point Windows sans serif the windows are drawn for, and the fonts closest to it in
// width, in the order they stand in for it.
const QString kWindowsSans = QStringLiteral("MS Sans Serif");
const QStringList kWindowsSansStandIns { QStringLiteral("Microsoft Sans Serif"),
    QStringLiteral("Liberation Sans"), QStringLiteral("Arial") };

class InstalledFontKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) {
            auto* window = static_cast<QWidget*>(watched);
            const QFont installed = InstalledFont(window->font());
            if (installed != window->font())
                window->setFont(installed);
        }
        return QObject::eventFilter(watched, event);
    }
};

void showBox(QMessageBox::Icon icon, const QString& text)
{
    // Owned by the active window, so that the window manager keeps the box with it.
    QWidget* owner = QApplication::activeWindow();
    QMessageBox box(icon, kTitle, text, QMessageBox::Ok, owner);
    // Wide enough for the whole title, as the Windows message box is: a window manager draws
    // the title bold, beside the window's icon and up to three buttons about as wide as the
    // bar is high, while Qt leaves room for it in a plain font only, so the title of a short
    // message was cut to "Da...in".
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics title(bold);
    const int titleBar = 2 * title.height();
    const int wide = title.horizontalAdvance(kTitle) * 5 / 4 + 4 * titleBar;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    ReturnFromModal(owner);
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(kTitle);
    // The windows are drawn for the 8-point Windows sans serif; where it is missing, the
    // closest fonts in width take its place so that numbers and captions fit their boxes.
    QFont::insertSubstitutions(kWindowsSans, kWindowsSansStandIns);
    // Qt's own buttons, menus and dialogs (OK, the edit boxes' context menu, the file dialog)
    // speak Russian as the rest of the window does, whatever the user's locale; numbers still
    // follow the locale.
    if (qtTranslator_.load(
            QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTranslator_);
    // The windows are drawn left to right, their controls placed by fixed positions: mirroring
    // them for a right-to-left locale or Qt's -reverse would mirror only the insides of each
    // control. Set explicitly, this wins over both.
    setLayoutDirection(Qt::LeftToRight);
    // Every window and message box carries Dalvorin's icon, from the PNGs built into the
    // program. Read with the format fixed, Qt's built-in PNG reader takes them at once; a
    // QPixmap loading the file would open every image-format plugin on the way (about 2 ms of
    // the start).
    QIcon icon;
    for (const int size : { 16, 32, 48, 64 }) {
        QImageReader reader(QStringLiteral(":/icons/dalvorin-%1.png").arg(size), "PNG");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    setWindowIcon(icon);
}

QFont InstalledFont(const QFont& font)
{
    if (font.families().value(0).compare(kWindowsSans, Qt::CaseInsensitive) != 0)
        return font;
    // The installed fonts do not change while the program runs (fontconfig is read once).
    static const QString installed = [] {
        const QStringList families = QFontDatabase::families();
        for (const QString& family : QStringList { kWindowsSans } + kWindowsSansStandIns) {
            if (families.contains(family, Qt::CaseInsensitive))
                return family;
        }
        return QString();
    }();
    if (installed.isEmpty())
        return font;
    QFont standIn = font;
    standIn.setFamilies({ installed });
    return standIn;
}

void UseInstalledFont(QWidget* window)
{
    window->installEventFilter(new InstalledFontKeeper(window));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
    }
    return false;
}

void ShowException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(const QString& message)
{
    showBox(QMessageBox::Critical, ErrorBoxText(message));
}

void CentreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void ReturnFromModal(QWidget* owner)
{
    // As on Windows, closing a modal window hands activation back to its owner, and with it
    // the focus to the control that held it. Window managers do this too; without one nobody
    // would.
    if (owner && owner->isVisible())
        owner->activateWindow();
}

QString MessageBoxText(const QString& text)
{
    // The Windows message box breaks a line once for a line feed and a carriage return in
    // either order, and the date-number message is written with the pair reversed; Qt would
    // break twice, leaving an empty line between.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void ShowMessage(const QString& text)
{
    showBox(QMessageBox::NoIcon, MessageBoxText(text));
}

} // namespace platform
