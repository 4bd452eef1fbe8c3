// Drives windows in tests: shows a window as a desktop would, and answers modal windows
// (message boxes, dialogs) from a timer, since exec() blocks the test until the window closes.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Calls answer(window) once the active modal window is a Window (a dialog opened from inside
// another modal window comes after it), within timeoutMs; the answer must close it. Delete the
// returned timer to stop waiting for a window that may not come.
template <typename Window>
QPointer<QTimer> answerModal(std::function<void(Window*)> answer, int timeoutMs = 5000)
{
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, deadline] {
        if (auto* modal = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return timer;
}

// Calls answer(window) for the next modal window of any kind.
inline void answerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 5000)
{
    answerModal<QWidget>(std::move(answer), timeoutMs);
}

// Shows the window and makes it active, as a window manager does for a new window; false when
// it did not become active.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Types a file name into Qt's file dialog and presses Enter, as the user does.
inline void chooseFile(QFileDialog* files, const QString& fileName)
{
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(fileName);
    QTest::keyClick(name, Qt::Key_Return);
}
