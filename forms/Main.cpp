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
#include <QSignalBlocker>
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
    // Before the controls exist: filling the month list already tells a screen reader about
    // it, and Qt keeps the interface it made for the list then.
    InstallDayCellAccessibility();
    setupUi(this);
    setFixedSize(size());
    platform::UseEtchedFrame(gBoxDays);
    platform::UseEtchedFrame(rgStyle);
    platform::KeepTextsFitted(this);

    lSun->setStyleSheet(QStringLiteral("color: #ff0000"));
    rgStyleItems = new QButtonGroup(this);
    rgStyleItems->addButton(rbNewStyle, 0);
    rgStyleItems->addButton(rbOldStyle, 1);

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
    connect(edYear, &QLineEdit::textEdited, this,
        Guarded([this](const QString&) { Apply(TypedYear()); }));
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

    FormCreate(year, month, day, style);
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

void TMainForm::FormCreate(int year, int month, int day, TStyle style)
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
    state_ = core::StartState(
        style == TStyle::Old ? calendar::TReckoning::Julian : calendar::TReckoning::Gregorian, year,
        month, day, TodayDate());
    Redraw();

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
    // A palette change repaints the cell; skip it when the colour is already right. A plain day
    // gets a palette of its own too: the application's would draw its selection solid, unlike
    // every other cell's and unlike its own once it has shown a coloured day.
    if (!cell->testAttribute(Qt::WA_SetPalette) || cell->palette().color(QPalette::Text) != color)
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

core::Moved TMainForm::TypedYear() const
{
    // The spinner reads its text as it steps: a year in range, else the last one that was.
    return core::TypeYear(state_, udYear->position());
}

void TMainForm::udYearClick(platform::TUpDown::Button Button)
{
    Apply(core::ApplyYear(TypedYear().State,
              Button == platform::TUpDown::Button::Up ? core::StepDirection::Up
                                                      : core::StepDirection::Down),
        true);
}

void TMainForm::StepMonths(int Months)
{
    Apply(core::StepMonths(state_, Months), true);
}

bool TMainForm::DayCellFocused() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->parentWidget() == gBoxDays;
}

void TMainForm::Apply(const core::Moved& Moved, bool ForceRedraw)
{
    const core::WindowState before = state_;
    state_ = Moved.State;
    if (Moved.Write) {
        const std::string error
            = Marks().Mark(Moved.Write->Reckoning, Moved.Write->Date, Moved.Write->Mark);
        if (!error.empty())
            throw platform::Error(platform::FromCore(error));
    }
    if (ForceRedraw || Moved.Write || state_.Reckoning != before.Reckoning
        || state_.Year != before.Year || state_.Month != before.Month
        || state_.Today != before.Today)
        this->Redraw();
    else if (!state_.YearTyped && edYear->text() != udYear->positionText(state_.YearBox))
        udYear->setPosition(state_.YearBox);
    // A chosen mark selects its day as a click would, focus and all; other moves carry the
    // focus along only when a day has it.
    if (Moved.Focus && (Moved.Write || DayCellFocused())) {
        QLineEdit* cell = DayEdits[*Moved.Focus % 7][*Moved.Focus / 7];
        if (cell->hasFocus()) {
            // Another day in the same cell: a screen reader is told it has a new name.
            if (QAccessible::isActive()) {
                QAccessibleEvent focus(cell, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        } else {
            cell->setFocus(Qt::OtherFocusReason);
        }
        cell->selectAll();
    }
    if (!Moved.Message.empty())
        platform::ShowMessage(platform::FromCore(Moved.Message));
}

void TMainForm::Redraw()
{
    // The controls show the state: setting them from code raises none of their events.
    {
        const QSignalBlocker blocker(rgStyleItems);
        rgStyleItems->button(state_.Reckoning == calendar::TReckoning::Julian ? 1 : 0)
            ->setChecked(true);
    }
    ComboMonth->setCurrentIndex(state_.Month - 1);
    // Text the spinner could not read (40000, twenty digits) left it at its last valid
    // position: the box shows that year, the one the grid shows.
    if (!state_.YearTyped && edYear->text() != udYear->positionText(state_.YearBox))
        udYear->setPosition(state_.YearBox);
    const auto y = static_cast<std::int16_t>(state_.Year);
    if (state_.Reckoning == calendar::TReckoning::Julian)
        SetDaysCountYearOldStyle(y);
    else
        SetDaysCountYearNewStyle(y);

    // The core lays the month out (the day numbers, each day's mark, today), and only then is
    // it shown. The marks files are looked at once per redraw, read only when changed, and
    // every colour answered from that; a missing or broken file reads as no marks.
    view_ = core::ViewOf(state_,
        core::ReadMonthMarks(Marks().Read(), state_.Reckoning, state_.Year, state_.Month));
    gBoxDays->setTitle(platform::FromCore(view_.GroupTitle));
    ShowGrid(view_);
    MarkToday();
    const QString days = QString::number(CurrentYearDaysCount());
    lYearDaysCnt->setText(days);
    lYearLeap->setAccessibleName(lYearLeap->text() + u' ' + days);
    edYear->setAccessibleDescription(platform::FromCore(view_.YearToolTip));
}

bool TMainForm::DayCellKey(const QKeyEvent& Key)
{
    // As in the system's month calendar: the arrows by a day and a week, Home and End to the
    // month's ends, Ctrl+Home to today. The keypad's arrows count too.
    const auto modifiers = Key.modifiers() & ~Qt::KeypadModifier;
    using enum core::DayKey;
    constexpr std::pair<int, core::DayKey> keys[] { { Qt::Key_Left, PreviousDay },
        { Qt::Key_Right, NextDay }, { Qt::Key_Up, PreviousWeek }, { Qt::Key_Down, NextWeek },
        { Qt::Key_Home, FirstDay }, { Qt::Key_End, LastDay } };
    const auto key = std::find_if(
        std::begin(keys), std::end(keys), [&Key](const auto& k) { return k.first == Key.key(); });
    const bool ctrlHome = modifiers == Qt::ControlModifier && Key.key() == Qt::Key_Home;
    if (key == std::end(keys) || (modifiers != Qt::NoModifier && !ctrlHome))
        return false;
    Apply(core::PressDayKey(state_, ctrlHome ? core::DayKey::Today : key->second));
    return true;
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
        Apply(core::SetToday(state_, TodayDate()));
        FollowTheDate();
    });
}

void TMainForm::rgStyleClick()
{
    Apply(core::PickReckoning(TypedYear().State,
              rgStyleItems->checkedId() == static_cast<int>(TStyle::Old)
                  ? calendar::TReckoning::Julian
                  : calendar::TReckoning::Gregorian),
        true);
}

void TMainForm::ComboMonthChange()
{
    Apply(core::PickMonth(state_, ComboMonth->currentIndex() + 1), true);
}

void TMainForm::udYearChanging(bool* /*AllowChange*/)
{
    // The spinner steps from what the box shows once the move has put its year there.
    Apply(core::BeforeYearStep(TypedYear().State));
}

void TMainForm::edYearKeyDown(int Key)
{
    // A minus goes only where a year's sign goes, first: -44 is 44 BC.
    const int start
        = edYear->hasSelectedText() ? edYear->selectionStart() : edYear->cursorPosition();
    if (!core::YearBoxTakesKey(Key, start == 0))
        edYear->setReadOnly(true);
}

void TMainForm::edYearKeyUp(int Key)
{
    if (Key == platform::VK_RETURN)
        Apply(core::ApplyYear(TypedYear().State, core::StepDirection::Up), true);
    edYear->setReadOnly(false);
}

void TMainForm::DayCellEnter(QLineEdit* Sender)
{
    Apply(core::SelectCell(state_, CellPosition(Sender)));
}

void TMainForm::DayCellMenu(QLineEdit* Cell, const QPoint& Position)
{
    const int p = CellPosition(Cell);
    if (!core::DayMenuDate(state_, p))
        return;
    const std::optional<TDayMark> choice
        = ChooseDayMark(this, view_.Cells[static_cast<std::size_t>(p)].Mark, Position,
            platform::FromCore(core::CellMenuTitle(view_, p)));
    if (choice)
        Apply(core::MarkDay(state_, p, *choice));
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
    const int p = core::SelectedCell(state_);
    QLineEdit* cell = DayEdits[p % 7][p / 7];
    cell->setFocus(Qt::OtherFocusReason);
    cell->selectAll();
}

std::int32_t TMainForm::DateNumber(std::uint8_t Day) const
{
    return core::DateNumber(view_.Year, view_.Month, Day);
}

QString TMainForm::DateNumberMessage() const
{
    return platform::FromCore(core::ShowDateNumber(state_).Message);
}

void TMainForm::btnDateNumberClick()
{
    Apply(core::ShowDateNumber(state_));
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
                Apply(core::LeaveYearBox(state_));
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
        if (auto* cell = qobject_cast<QLineEdit*>(watched);
            cell && cell->parent() == gBoxDays && DayCellKey(*key))
            return true;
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
        // the focus, in the desktop's full selection colour: the cell's own palette holds only
        // the light tint its selection is drawn in.
        static_cast<QObject*>(todayCell_)->event(event);
        QPainter painter(todayCell_);
        QPen pen(QApplication::palette(todayCell_).color(QPalette::Active, QPalette::Highlight), 2);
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
        Redraw();
    }
    // Only the first activation, at start-up, moves the focus to the selected day; coming back
    // from a dialog or another program leaves it where it was.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedOnce_) {
        activatedOnce_ = true;
        FormActivate();
    }
    QWidget::changeEvent(event);
}
