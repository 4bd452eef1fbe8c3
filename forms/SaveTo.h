// The export dialog: picks a layout and a file, then writes the month the main window shows
// as plain text (Windows-1251, CR LF after every line). The text is the core's export of the
// month view the window shows (core/Export.h).
#pragma once

#include "core/Export.h"
#include "ui_SaveTo.h"

#include <QDialog>
#include <QStringList>
#include <array>

class QButtonGroup;
class QFileDialog;

class TSaveToForm : public QDialog, public Ui::TSaveToForm
{
    Q_OBJECT

public:
    explicit TSaveToForm(QWidget* parent = nullptr);

    QButtonGroup* rgOrientationItems = nullptr; // item 0 vertical, 1 horizontal
    QFileDialog* SaveToDialog = nullptr;
    std::array<QString, 7> WeekDays;

    // The lines of the file for the main window's month, in the chosen layout.
    QStringList CalendarLines() const;
    // Writes the file named in SaveToDialog. Throws platform::Error with "Cannot create file
    // <name>" when the file cannot be opened for writing, "Stream write error" when writing
    // fails; the file is replaced whole or not at all.
    void SaveCalendar();

public slots:
    void btnSaveClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    // The layout picked in rgOrientation.
    core::ExportLayout Layout() const;
};

// Opens the export dialog modally and frees it when it closes.
void ShowSaveToForm();
