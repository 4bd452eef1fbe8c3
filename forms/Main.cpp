#include "Main.h"

#include "About.h"
#include "Application.h"
#include "CoreText.h"
#include "DayCellAccessible.h"
#include "DayMenu.h"
#include "FitTexts.h"
#include "GroupBoxStyle.h"
#include "Keys.h"
#include "SaveTo.h"
#include "StringR.h"
#include "core/DateNumber.h"
#include "core/Marks.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QFile>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

TMainForm* MainForm = nullptr;

namespace {

const QColor kRed = DayMarkColor(TDayMark::Red); // Sunday's colour as well

// The selection of a focused cell is drawn in a light tint of the desktop's selection colour,
// with the text keeping its own colour: a selected red or marked day stays red or marked.
QColor lightSelection(const QPalette& palette)
{
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const auto mix = [](int a, int b) { return (a + 3 * b) / 4; };
    return QColor(mix(highlight.red(), base.red()), mix(highlight.green(), base.green()),
        mix(highlight.blue(), base.blue()));
}

// Whether the key is one of the editing commands of the year box's context menu, which work
// from the keyboard too; what they insert is checked as typing is (the spinner's validator).
bool isEditCommand(const QKeyEvent& key)
{
    for (const auto command : { QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
             QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll })
        if (key.matches(command))
            return true;
    return false;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : TMainForm(QDate::currentDate(), parent)
{ }

TMainForm::TMainForm(const QDate& today, QWidget* parent)
    : TMainForm(today.year(), today.month(), today.day(), TStyle::New, today, parent)
{ }

TMainForm::TMainForm(int year, int month, int day, TStyle style, QDate today, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , Today(today.isValid() ? today : QDate::currentDate())
    , followsSystemDate_(Today == QDate::currentDate())
{
    platform::UseInstalledFont(this);
    setupUi(this);
    setFixedSize(size());
    InstallDayCellAccessibility();
    platform::UseEtchedFrame(gBoxDays);
    platform::UseEtchedFrame(rgStyle);
    platform::KeepTextsFitted(this);

    lSun->setStyleSheet(QStringLiteral("color: #ff0000"));
    rgStyleItems = new QButtonGroup(this);
    rgStyleItems->addButton(rbNewStyle, 0);
    rgStyleItems->addButton(rbOldStyle, 1);
    // Chosen before the handlers are connected: the first refresh lays the year out in it.
    rgStyleItems->button(static_cast<int>(style))->setChecked(true);

    udYear->setAssociate(edYear);
    udYear->setRange(-32768, 32767);
    udYear->setPosition(0);
    edYear->installEventFilter(this);

    using platform::Guarded;
    using Button = platform::TUpDown::Button;
    connect(udYear, &platform::TUpDown::changing, this,
        Guarded([this](bool* allow) { udYearChanging(allow); }));
    connect(udYear, &platform::TUpDown::clicked, this,
        Guarded([this](Button button) { udYearClick(button); }));
    connect(ComboMonth, &QComboBox::activated, this, Guarded([this](int) { ComboMonthChange(); }));
    connect(rgStyleItems, &QButtonGroup::idToggled, this, Guarded([this](int, bool checked) {
        if (checked)
            rgStyleClick();
    }));
    connect(btnDateNumber, &QPushButton::clicked, this, Guarded([this] { btnDateNumberClick(); }));
    connect(btnAbout, &QPushButton::clicked, this, Guarded([this] { btnAboutClick(); }));
    connect(btnSaveTo, &QPushButton::clicked, this, Guarded([this] { btnSaveToClick(); }));
    // Through time from any control: Page Up / Page Down a month, with Ctrl a year. An open
    // drop-down is a window of its own, where they still move through its list.
    const std::array<std::pair<QKeySequence, int>, 4> steps { {
        { QKeySequence(Qt::Key_PageUp), -1 },
        { QKeySequence(Qt::Key_PageDown), 1 },
        { QKeySequence(Qt::ControlModifier | Qt::Key_PageUp), -12 },
        { QKeySequence(Qt::ControlModifier | Qt::Key_PageDown), 12 },
    } };
    for (const auto& [keys, months] : steps) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this,
            Guarded([this, months = months] { StepMonths(months); }));
    }

    FormCreate(year, month, day);
    NameControls();
    FollowTheDate();
}

void TMainForm::NameControls()
{
    edYear->setAccessibleName(QStringLiteral("Год"));
    udYear->setAccessibleName(QStringLiteral("Выбор года"));
    if (auto* up = udYear->findChild<QToolButton*>(QStringLiteral("upButton")))
        up->setAccessibleName(QStringLiteral("Следующий год"));
    if (auto* down = udYear->findChild<QToolButton*>(QStringLiteral("downButton")))
        down->setAccessibleName(QStringLiteral("Предыдущий год"));
    gBoxDays->setAccessibleName(QStringLiteral("Дни месяца"));
    const std::array<std::pair<QLabel*, const char16_t*>, 7> weekdays { {
        { lMon, u"Понедельник" },
        { lTue, u"Вторник" },
        { lWed, u"Среда" },
        { lThu, u"Четверг" },
        { lFri, u"Пятница" },
        { lSat, u"Суббота" },
        { lSun, u"Воскресенье" },
    } };
    for (const auto& [label, name] : weekdays)
        label->setAccessibleName(QString::fromUtf16(name));
    rgStyle->setAccessibleName(QStringLiteral("Стиль календаря"));
    rbNewStyle->setAccessibleName(QStringLiteral("Новый стиль, григорианский календарь"));
    rbOldStyle->setAccessibleName(QStringLiteral("Старый стиль, юлианский календарь"));
    btnDateNumber->setAccessibleName(QStringLiteral("Число дня"));
    btnSaveTo->setAccessibleName(QStringLiteral("Записать месяц в файл"));
    btnAbout->setAccessibleName(QStringLiteral("Об авторе"));
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::FormCreate(int year, int month, int day)
{
    AppPath = QCoreApplication::applicationDirPath();
    MarkedDays.clear();
    // The places are fixed for the window's life; only which of them holds a file is looked at
    // again at every redraw.
    marksPlaces_ = files::PosixMarksPlaces(QFile::encodeName(AppPath).toStdString());
    MarksFileName = QFile::decodeName(QByteArray::fromStdString(marksPlaces_.BesideProgram));
    for (std::size_t i = 0; i < DayNumbers.size(); ++i) {
        DayNumbers[i] = static_cast<std::uint8_t>(i + 1);
        dayTexts_[i] = QString::number(DayNumbers[i]);
    }
    CreateDayCells();
    for (int k = 0; k < 12; ++k) {
        Year.Months[k].Name = ComboMonth->itemText(k).toStdString();
        Year.Months[k].Index = static_cast<std::uint8_t>(k);
    }
    Q_ASSERT(month >= 1 && month <= 12);
    udYear->setPosition(year);
    // Selecting from code raises no change event: only a pick by the user does (activated).
    ComboMonth->setCurrentIndex(month - 1);
    udYearClick(platform::TUpDown::Button::Up);
    // Today's day always exists in today's month; a month asked for may be shorter.
    const std::uint8_t days = Year.Months[static_cast<std::size_t>(month - 1)].DaysCount;
    CurrentDay = static_cast<std::uint8_t>(std::clamp(day, 1, static_cast<int>(days)));

    platform::CentreOnScreen(this);
}

void TMainForm::CreateDayCells()
{
    // Created row by row, Monday to Sunday, so that Tab visits them in that order, between
    // the year box and the reckoning.
    QWidget* previous = edYear;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            auto* cell = new QLineEdit(gBoxDays);
            cell->setObjectName(QStringLiteral("DayEdit_%1_%2").arg(c).arg(r));
            cell->setGeometry(8 + 21 * c, 35 + 21 * r, 21, 21);
            cell->setReadOnly(true);
            if (c == 6)
                setTextColor(cell, kRed);
            // The marks menu replaces the edit box's own one.
            cell->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(cell, &QWidget::customContextMenuRequested, this,
                platform::Guarded(
                    [this, cell](const QPoint& at) { DayCellMenu(cell, cell->mapToGlobal(at)); }));
            cell->installEventFilter(this);
            setTabOrder(previous, cell);
            previous = cell;
            DayEdits[c][r] = cell;
        }
    }
    setTabOrder(previous, rbNewStyle);
    setTabOrder(rbNewStyle, rbOldStyle);
    setTabOrder(rbOldStyle, btnDateNumber);
    setTabOrder(btnDateNumber, btnSaveTo);
    setTabOrder(btnSaveTo, btnAbout);
}

const QPalette& TMainForm::CellPalette(const QColor& color)
{
    const QRgb rgba = color.rgba();
    for (const auto& [known, palette] : cellPalettes_) {
        if (known == rgba)
            return palette;
    }
    // Every colour of every group is set, so that Qt takes the palette as it stands instead of
    // merging it into the inherited one, which costs a copy of all its brushes at each
    // recolouring. Such a palette no longer follows the application's: changeEvent makes them
    // anew when that changes.
    QPalette palette = QApplication::palette("QLineEdit");
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::HighlightedText, color);
    palette.setColor(QPalette::Highlight, lightSelection(palette));
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = static_cast<QPalette::ColorGroup>(g);
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            palette.setBrush(group, role, palette.brush(group, role));
        }
    }
    return cellPalettes_.emplace_back(rgba, palette).second;
}

void TMainForm::setTextColor(QLineEdit* cell, const QColor& color)
{
    // A palette change repaints the cell; skip it when the colour is already right.
    if (cell->palette().color(QPalette::Text) != color)
        cell->setPalette(CellPalette(color));
}

void TMainForm::FormDestroy()
{
    for (int r = 5; r >= 0; --r) {
        for (int c = 6; c >= 0; --c) {
            delete DayEdits[c][r];
            DayEdits[c][r] = nullptr;
        }
    }
    MarkedDays.clear();
}

void TMainForm::ShowGrid(const core::MonthView& View)
{
    const QColor windowText = QApplication::palette(DayEdits[0][0]).color(QPalette::Text);
    const QString empty;
    // Setting a cell's text lays the text out anew, the dearest step of a redraw: cells that
    // keep their text are left alone.
    for (int p = 0; p < core::GridCells; ++p) {
        const core::MonthCell& day = View.Cells[static_cast<std::size_t>(p)];
        QLineEdit* cell = DayEdits[p % 7][p / 7];
        const QString& text = day.Day != 0 ? dayTexts_[day.Day - 1u] : empty;
        if (cell->text() != text)
            cell->setText(text);
        setTextColor(cell,
            day.Mark != TDayMark::None ? DayMarkColor(day.Mark)
                : day.Sunday           ? kRed
                                       : windowText);
    }
    // A screen reader that keeps what it has read is told that the dates changed; their
    // words are made only when it asks again.
    if (QAccessible::isActive()) {
        for (const auto& column : DayEdits) {
            for (QLineEdit* cell : column) {
                QAccessibleEvent name(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&name);
                QAccessibleEvent description(cell, QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&description);
            }
        }
    }
}

void TMainForm::ClearMonth()
{
    // No day numbers and no marks; Sunday's column stays red.
    for (core::MonthCell& cell : view_.Cells)
        cell = core::MonthCell { .Sunday = cell.Sunday };
    ShowGrid(view_);
}

void TMainForm::SetDaysCount(bool Leap, std::uint8_t FirstDay)
{
    calendar::SetDaysCount(Year, Leap, FirstDay);
}

std::int16_t TMainForm::CurrentYearDaysCount() const
{
    return calendar::CurrentYearDaysCount(Year);
}

void TMainForm::SetDaysCountYearOldStyle(std::int16_t Y)
{
    calendar::SetDaysCountYearOldStyle(Year, Y);
}

void TMainForm::SetDaysCountYearNewStyle(std::int16_t Y)
{
    calendar::SetDaysCountYearNewStyle(Year, Y);
}

int TMainForm::MonthIndex() const
{
    return ComboMonth->findText(ComboMonth->currentText());
}

int TMainForm::ShownYear() const
{
    // Year.Number holds the astronomical year; 0 is the year -1.
    return Year.Number <= 0 ? Year.Number - 1 : Year.Number;
}

void TMainForm::udYearClick(platform::TUpDown::Button Button)
{
    LastUpDownButton = Button;
    // There is no year 0: the step goes on past it in the direction it came from.
    int position = udYear->position();
    if (position == 0) {
        udYear->setPosition(Button == platform::TUpDown::Button::Up ? 1 : -1);
        position = udYear->position();
    }
    // Text the spinner could not read (40000, twenty digits) left it at its last valid
    // position: the box shows that year, the one the grid is about to show.
    if (edYear->text() != udYear->positionText(position))
        udYear->setPosition(position);
    const auto y = static_cast<std::int16_t>(position);
    if (rgStyleItems->checkedId() == 1)
        SetDaysCountYearOldStyle(y);
    else
        SetDaysCountYearNewStyle(y);
    ComboMonthChange();
    const QString days = QString::number(CurrentYearDaysCount());
    lYearDaysCnt->setText(days);
    lYearLeap->setAccessibleName(lYearLeap->text() + u' ' + days);
    edYear->setAccessibleDescription(platform::FromCore(view_.YearToolTip));
}

void TMainForm::ShowYearInBox()
{
    udYear->setPosition(ShownYear());
}

void TMainForm::StepMonths(int Months)
{
    const int m = MonthIndex();
    if (m < 0)
        return;
    const auto to = core::StepMonths(ShownYear(), m + 1, Months);
    if (!to)
        return;
    // A focused day moves with the month to the selected day, which stays selected even where
    // the month is too short for it.
    const bool dayFocused
        = QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() == gBoxDays;
    const std::uint8_t selected = CurrentDay;
    udYear->setPosition(to->first);
    ComboMonth->setCurrentIndex(to->second - 1);
    udYearClick(Months > 0 ? platform::TUpDown::Button::Up : platform::TUpDown::Button::Down);
    if (dayFocused) {
        if (QLineEdit* cell = CellOfDay(std::min<int>(selected, view_.DaysCount))) {
            cell->setFocus(Qt::OtherFocusReason);
            cell->selectAll();
        }
        CurrentDay = selected;
    }
}

QLineEdit* TMainForm::CellOfDay(int Day) const
{
    const std::optional<int> p = core::CellOfDay(view_, Day);
    return p ? DayEdits[*p % 7][*p / 7] : nullptr;
}

int TMainForm::CellPosition(const QLineEdit* Cell) const
{
    for (int p = 0; p < core::GridCells; ++p) {
        if (DayEdits[p % 7][p / 7] == Cell)
            return p;
    }
    return -1;
}

std::optional<calendar::TDate> TMainForm::TodayDate() const
{
    if (!Today.isValid())
        return std::nullopt;
    return calendar::TDate { Today.year(), static_cast<std::uint8_t>(Today.month()),
        static_cast<std::uint8_t>(Today.day()) };
}

void TMainForm::MarkToday()
{
    QLineEdit* cell = nullptr;
    for (int p = 0; p < core::GridCells; ++p) {
        if (view_.Cells[static_cast<std::size_t>(p)].Today)
            cell = DayEdits[p % 7][p / 7];
    }
    if (cell == todayCell_)
        return;
    if (todayCell_)
        todayCell_->update();
    todayCell_ = cell;
    if (todayCell_)
        todayCell_->update();
}

void TMainForm::FollowTheDate()
{
    if (!followsSystemDate_)
        return;
    // A calendar left open over midnight moves its mark of today on.
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 toMidnight = now.msecsTo(QDateTime(now.date().addDays(1), QTime(0, 0)));
    QTimer::singleShot(static_cast<int>(std::max<qint64>(toMidnight, 0)) + 1000, this, [this] {
        // The view is made anew for the new today, which MarkToday then frames.
        Today = QDate::currentDate();
        ComboMonthChange();
        FollowTheDate();
    });
}

void TMainForm::rgStyleClick()
{
    udYearClick(platform::TUpDown::Button::Up);
}

void TMainForm::ComboMonthChange()
{
    // The core lays the month out (the day numbers, each day's mark, today), and only then is
    // it shown.
    const QString section = ComboMonth->currentText();
    gBoxDays->setTitle(u' ' + section + u' ');
    const int m = MonthIndex();
    core::MarkedMonth marked;
    if (m >= 0) {
        // The marks files are looked at once per redraw, read only when changed, and every
        // colour answered from that; a missing or broken file reads as no marks. A day listed
        // under several colour keys shows the latest of them.
        marked = core::ReadMonthMarks(Marks().Read(), ShownReckoning(), ShownYear(), m + 1);
    }
    view_ = core::MakeMonthView(ShownReckoning(), ShownYear(), std::max(m, 0) + 1,
        std::move(marked), m >= 0 ? TodayDate() : std::nullopt);
    if (m >= 0)
        ShowGrid(view_);
    else
        ClearMonth(); // no month picked: no days
    MarkToday();
}

void TMainForm::udYearChanging(bool* /*AllowChange*/)
{
    if (udYear->position() == 0)
        udYear->setPosition(LastUpDownButton == platform::TUpDown::Button::Down ? -1 : 1);
}

void TMainForm::edYearKeyDown(int Key)
{
    using namespace platform;
    // A minus goes only where a year's sign goes, first: -44 is 44 BC.
    const int start
        = edYear->hasSelectedText() ? edYear->selectionStart() : edYear->cursorPosition();
    const bool sign = (Key == VK_OEM_MINUS || Key == VK_SUBTRACT) && start == 0;
    const bool allowed = Key == VK_BACK || Key == VK_END || Key == VK_HOME || Key == VK_LEFT
        || Key == VK_RIGHT || Key == VK_DELETE || (Key >= VK_0 && Key <= VK_0 + 9)
        || (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) || sign;
    if (!allowed)
        edYear->setReadOnly(true);
}

void TMainForm::edYearKeyUp(int Key)
{
    if (Key == platform::VK_RETURN)
        udYearClick(platform::TUpDown::Button::Up);
    edYear->setReadOnly(false);
}

void TMainForm::DayCellEnter(QLineEdit* Sender)
{
    const QString text = Sender->text();
    if (!text.isEmpty() && text.front() != u' ')
        CurrentDay = static_cast<std::uint8_t>(text.toUInt());
}

void TMainForm::DayCellMenu(QLineEdit* Cell, const QPoint& Position)
{
    TDayMark shown = TDayMark::None;
    const std::optional<calendar::TDate> date = CellDate(Cell, &shown);
    if (!date)
        return;
    const std::optional<TDayMark> choice = ChooseDayMark(
        this, shown, Position, platform::FromCore(core::CellMenuTitle(view_, CellPosition(Cell))));
    if (!choice)
        return;
    // As a click on the cell would: the day becomes the selected one.
    Cell->setFocus(Qt::OtherFocusReason);
    DayCellEnter(Cell);
    const std::string error = Marks().Mark(ShownReckoning(), *date, *choice);
    if (!error.empty())
        throw platform::Error(platform::FromCore(error));
    ComboMonthChange();
}

core::MarksStore& TMainForm::Marks()
{
    // MarksFileName may be set to another file after the window is made: the store follows it.
    const std::string beside = QFile::encodeName(MarksFileName).toStdString();
    if (!marks_ || marks_->Places().BesideProgram != beside) {
        core::MarksPlaces places = marksPlaces_;
        places.BesideProgram = beside;
        marks_ = std::make_unique<core::MarksStore>(files_, std::move(places));
    }
    return *marks_;
}

calendar::TReckoning TMainForm::ShownReckoning() const
{
    return rgStyleItems->checkedId() == static_cast<int>(TStyle::Old)
        ? calendar::TReckoning::Julian
        : calendar::TReckoning::Gregorian;
}

std::optional<calendar::TDate> TMainForm::CellDate(const QLineEdit* Cell, TDayMark* Mark) const
{
    const int p = CellPosition(Cell);
    const std::optional<calendar::TDate> date = core::DateOfCell(view_, p);
    if (date && Mark)
        *Mark = view_.Cells[static_cast<std::size_t>(p)].Mark;
    return date;
}

QString TMainForm::DayCellToolTip(const QLineEdit* Cell) const
{
    return platform::FromCore(core::CellToolTip(view_, CellPosition(Cell)));
}

QString TMainForm::DayCellName(const QLineEdit* Cell) const
{
    return platform::FromCore(core::CellAccessibleName(view_, CellPosition(Cell)));
}

QString TMainForm::DayCellDescription(const QLineEdit* Cell) const
{
    return platform::FromCore(core::CellDescription(view_, CellPosition(Cell)));
}

void TMainForm::FormActivate()
{
    if (MonthIndex() < 0)
        return;
    if (QLineEdit* cell = CellOfDay(CurrentDay)) {
        cell->setFocus(Qt::OtherFocusReason);
        cell->selectAll();
    }
}

std::int32_t TMainForm::DateNumber(std::uint8_t Day) const
{
    return core::DateNumber(view_.Year, view_.Month, Day);
}

QString TMainForm::DateNumberMessage() const
{
    return platform::FromCore(
        core::DateNumberMessage(view_.Year, view_.Month, CurrentDay, view_.DaysCount));
}

void TMainForm::btnDateNumberClick()
{
    platform::ShowMessage(DateNumberMessage());
}

void TMainForm::btnAboutClick()
{
    ShowAboutForm();
}

void TMainForm::btnSaveToClick()
{
    ShowSaveToForm();
}

namespace {

// Tab and Shift+Tab move the focus on before the box sees them, so the key filter never meets
// them: their key-up would go to the next control and leave the box read-only.
bool movesFocus(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
}

} // namespace

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edYear) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::ControlModifier) {
                // Ctrl+F1 shows the tooltip of the focused control, as on a day cell.
                QToolTip::showText(edYear->mapToGlobal(QPoint(0, edYear->height())),
                    platform::FromCore(view_.YearToolTip), edYear);
                return true;
            }
            if (isEditCommand(*key))
                edYear->setReadOnly(false); // even with Ctrl or Shift, refused alone, held
            else if (!movesFocus(*key))
                edYearKeyDown(platform::VirtualKeyCode(*key));
            break;
        }
        case QEvent::KeyRelease:
            edYearKeyUp(platform::VirtualKeyCode(*static_cast<QKeyEvent*>(event)));
            break;
        case QEvent::FocusOut: {
            // The key-up that would end a refused key goes elsewhere once the focus has gone
            // (Alt+Tab, a click away while the key is held).
            edYear->setReadOnly(false);
            // A year typed but not applied is dropped when the focus moves on within the
            // window: the box shows what the grid shows. Another window or the box's own
            // context menu taking the focus for a while leaves the text alone.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                ShowYearInBox();
            break;
        }
        case QEvent::ToolTip:
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                platform::FromCore(view_.YearToolTip), edYear);
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // The keys that open a context menu, as on Windows; Qt gives only the Menu key one, and
        // only on some platforms.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = (key->key() == Qt::Key_Menu && key->modifiers() == Qt::NoModifier)
            || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        if (auto* cell = qobject_cast<QLineEdit*>(watched);
            menuKey && cell && cell->parent() == gBoxDays) {
            const QPoint centre = cell->rect().center();
            platform::Guarded(
                [this, cell, centre] { DayCellMenu(cell, cell->mapToGlobal(centre)); })();
            return true;
        }
        // Ctrl+F1 shows the tooltip of the focused control, as desktops do for the keyboard.
        if (auto* cell = qobject_cast<QLineEdit*>(watched); cell && cell->parent() == gBoxDays
            && key->key() == Qt::Key_F1 && key->modifiers() == Qt::ControlModifier) {
            const QString tip = DayCellToolTip(cell);
            if (!tip.isEmpty())
                QToolTip::showText(cell->mapToGlobal(QPoint(0, cell->height())), tip, cell);
            return true;
        }
    } else if (event->type() == QEvent::ToolTip) {
        // Made when asked for: the grid keeps no texts but the day numbers.
        if (auto* cell = qobject_cast<QLineEdit*>(watched); cell && cell->parent() == gBoxDays) {
            const QString tip = DayCellToolTip(cell);
            if (tip.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, cell);
            }
            return true;
        }
    } else if (event->type() == QEvent::Paint && watched == todayCell_) {
        // Today's frame is drawn over the cell once the cell has drawn itself, whatever has
        // the focus.
        static_cast<QObject*>(todayCell_)->event(event);
        QPainter painter(todayCell_);
        QPen pen(todayCell_->palette().color(QPalette::Active, QPalette::Highlight), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawRect(QRectF(todayCell_->rect()).adjusted(1, 1, -1, -1));
        return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Only a real move of the focus to a cell selects its day: the focus coming back with
        // the window's activation or after a popup lands on a cell whose day may have changed
        // under it since.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (auto* cell = qobject_cast<QLineEdit*>(watched); cell && cell->parent() == gBoxDays
            && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            DayCellEnter(cell);
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::changeEvent(QEvent* event)
{
    // Another desktop theme: the cells drop their palettes for the new one, and the grid is
    // coloured again from it.
    if (event->type() == QEvent::PaletteChange && DayEdits[0][0] != nullptr) {
        cellPalettes_.clear();
        for (const auto& column : DayEdits) {
            for (QLineEdit* cell : column)
                cell->setPalette(QPalette());
        }
        ComboMonthChange();
    }
    // Only the first activation, at start-up, moves the focus to the selected day; coming back
    // from a dialog or another program leaves it where it was.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedOnce_) {
        activatedOnce_ = true;
        FormActivate();
    }
    QWidget::changeEvent(event);
}
