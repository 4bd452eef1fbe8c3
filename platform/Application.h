// The application object, the error box every error of a handler ends in, and the plain
// message box. Handlers do not catch errors themselves: Guarded() shows an error where Qt
// calls the handler, and notify() shows any other; either way the program goes on.
#pragma once

#include <QApplication>
#include <QFont>
#include <QString>
#include <QTranslator>
#include <exception>
#include <stdexcept>
#include <utility>

namespace platform {

// An error whose message is shown to the user as it stands.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
    { }
};

// Shows what an error escaping a handler says, in the error box.
void ShowException(std::exception_ptr error);

// Wraps a handler so that an error it raises ends in the error box right there, before it
// could unwind through Qt's own frames, which are built without exception support (their
// locals would leak and their state could be left half-changed). notify() remains the net for
// anything else.
//   connect(button, &QPushButton::clicked, this, Guarded([this] { SaveClick(); }));
template <typename Handler> struct GuardedHandler
{
    Handler handler;

    // Callable with exactly the arguments the handler takes, so that a signal's extra
    // arguments are dropped as they are for the handler itself.
    template <typename... Args>
    auto operator()(Args&&... args) const -> decltype(handler(std::forward<Args>(args)...), void())
    {
        try {
            handler(std::forward<Args>(args)...);
        } catch (...) {
            ShowException(std::current_exception());
        }
    }
};

template <typename Handler> GuardedHandler<Handler> Guarded(Handler handler)
{
    return { std::move(handler) };
}

class TApplication : public QApplication
{
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtTranslator_;
};

// The font with the installed family that stands in for the Windows sans serif where the font
// asks for that one and it is missing: the font the substitutions give, named directly.
// Asked for by a missing name, Qt would first have fontconfig sort every installed font as a
// fallback for it, once for each script the windows write in; that was a tenth of the start.
// Any other font comes back as it is.
QFont InstalledFont(const QFont& font);

// Gives window, whenever its font is set, the font InstalledFont makes of it. Called before the
// window description is applied, so that no control lays its first text out in the missing font.
void UseInstalledFont(QWidget* window);

// The message as the error box shows it: with a full stop added when its last character sorts
// after "." (a message ending in ".", "!" or a blank gets none).
QString ErrorBoxText(const QString& message);

// The error box: titled "Dalvorin", critical icon, one OK button.
void ShowErrorBox(const QString& message);

// Places a window in the middle of the primary screen's free area, where every window of
// Dalvorin opens.
void CentreOnScreen(QWidget* window);

// Makes owner the active window again after a modal window it opened has closed.
void ReturnFromModal(QWidget* owner);

// Creates a Dialog that lives only in this call, shows it modally and frees it when it closes,
// also when an error escapes; then the window that was active is active again. The dialog is
// a child window of the active window, so that the window manager keeps the two together
// (minimising either minimises both) instead of leaving the dialog on its own.
template <typename Dialog> void ShowModal()
{
    QWidget* owner = QApplication::activeWindow();
    {
        Dialog dialog(owner);
        dialog.exec();
    }
    ReturnFromModal(owner);
}

// The text as the message box shows it: a line feed and a carriage return, in either order,
// make one line break, and so does either alone.
QString MessageBoxText(const QString& text);

// The plain message box: no icon, titled "Dalvorin", one OK button.
void ShowMessage(const QString& text);

} // namespace platform
