// The about box: the program's names, when it was made, the author and a mail link to the
// author. It has no cancel button and no close box: only "Закрыть" (by click, Enter or Space,
// as it holds the focus) closes it.
#pragma once

#include "ui_About.h"

#include <QDialog>

class TFormAbout : public QDialog, public Ui::TFormAbout
{
    Q_OBJECT

public:
    explicit TFormAbout(QWidget* parent = nullptr);

public slots:
    void btnCloseClick();
    void lquellmarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Shows the about box modally; afterwards the window that was active is active again.
void ShowAboutForm();
