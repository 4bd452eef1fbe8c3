#include "SaveTo.h"

#include "Application.h"
#include "CoreText.h"
#include "FitTexts.h"
#include "GroupBoxStyle.h"
#include "Main.h"
#include "PosixFiles.h"
#include "core/Export.h"
#include "core/MarksStore.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>

namespace {

constexpr int kVertical = 0;
constexpr int kHorizontal = 1;

// The month the main window shows, which the file is made of.
const core::MonthView& shownMonth()
{
    if (!MainForm)
        throw platform::Error(QStringLiteral("The main window is not open"));
    return MainForm->ShownMonth();
}

// Qt's file dialog, when it is destroyed, stores its history, last folder and layout in the
// user's settings of Qt's own (QtProject.conf in the configuration folder), unasked and with no
// option to stop it; Dalvorin writes no file but the marks file and the export. Those settings
// are looked for under a device file, where no folder can ever be made: Qt finds nothing to
// read there and gives up its write. Within a run the dialog still opens on the last folder
// used, which Qt keeps in memory.
void keepFileDialogStateInMemory()
{
    for (const auto format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

} // namespace

TSaveToForm::TSaveToForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    platform::UseInstalledFont(this);
    setupUi(this);
    setFixedSize(size());
    platform::UseEtchedFrame(rgOrientation);
    // The caption's blanks keep it off the frame line; a screen reader gets the word alone.
    rgOrientation->setAccessibleName(rgOrientation->title().trimmed());
    platform::KeepTextsFitted(this);
    rgOrientationItems = new QButtonGroup(this);
    rgOrientationItems->addButton(rbVertical, kVertical);
    rgOrientationItems->addButton(rbHorizontal, kHorizontal);

    keepFileDialogStateInMemory();
    SaveToDialog = new QFileDialog(this);
    SaveToDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveToDialog->setFileMode(QFileDialog::AnyFile);
    SaveToDialog->setDefaultSuffix(QStringLiteral("cal"));
    SaveToDialog->setNameFilter(QStringLiteral("Calendar (*.cal)"));
    SaveToDialog->setOption(QFileDialog::DontConfirmOverwrite);
    SaveToDialog->selectFile(QStringLiteral("Calendar1"));

    connect(btnSave, &QPushButton::clicked, this, platform::Guarded([this] { btnSaveClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Neither button is the dialog's default: a dialog makes the first auto-default button
    // after the focus its default when it opens, drawn so and pressed by Enter from anywhere.
    // Enter reaches the focused button through keyPressEvent instead.
    btnSave->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    FormCreate();

    // Centred on the screen, not on the main window as a child dialog would be by itself.
    platform::CentreOnScreen(this);
}

void TSaveToForm::FormCreate()
{
    WeekDays = { QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
        QStringLiteral("Чт"), QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс") };
}

void TSaveToForm::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the dialog, and Enter acts only on the push button that has the
    // focus: neither reaches the dialog's own handling, which would cancel, or press whichever
    // button it has made the default.
    switch (event->key()) {
    case Qt::Key_Escape:
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TSaveToForm::btnSaveClick()
{
    // The dialog closes once the click is handled, whether a file was chosen, the file
    // dialog was cancelled or the save failed.
    const auto close = qScopeGuard([this] { done(QDialog::Accepted); });
    if (SaveToDialog->exec() == QDialog::Accepted)
        SaveCalendar();
}

core::ExportLayout TSaveToForm::Layout() const
{
    return rgOrientationItems->checkedId() == kHorizontal ? core::ExportLayout::Horizontal
                                                          : core::ExportLayout::Vertical;
}

QStringList TSaveToForm::CalendarLines() const
{
    QStringList lines;
    for (const std::string& line : core::ExportLines(shownMonth(), Layout()))
        lines << platform::FromCore(line);
    return lines;
}

void TSaveToForm::SaveCalendar()
{
    // The whole text is made before the target is touched.
    const QByteArray bytes = platform::CoreBytesToQt(core::ExportBytes(shownMonth(), Layout()));
    const QString fileName = SaveToDialog->selectedFiles().value(0);
    // Saved by the rules a mark is written by: whole or not at all, through a link only to a
    // file of the user's own; the export's two messages stay what they always were.
    files::PosixFiles files;
    const std::string error = core::SaveExport(files,
        QFile::encodeName(QDir::toNativeSeparators(fileName)).toStdString(),
        platform::CoreBytes(bytes));
    if (!error.empty())
        throw platform::Error(platform::FromCore(error));
}

void ShowSaveToForm()
{
    platform::ShowModal<TSaveToForm>();
}
