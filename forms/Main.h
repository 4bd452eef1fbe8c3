// The main window. Three inputs (month list, year spin box, reckoning) drive one display,
// the 7 x 6 day grid. The window keeps one core::WindowState (core/WindowState.h): each event
// (a pick in the month list, the spinner's step, Enter in the year box, a page or day key, a
// click on a cell) is translated by its handler (udYearClick, ComboMonthChange, rgStyleClick,
// DayCellEnter, ...) into one move on it, and Apply paints what the move gives: the month view
// the core makes from the state (day numbers, each day's mark from the marks file, today), the
// year box, the focus on the selected day, a message, a mark written. No state is read back
// from the controls' texts. The view is kept: the export dialog and the cells' texts use it.
// The marks files are looked at afresh at every redraw and read again only when one changed:
// MarksFileName (beside the program) alone when the user may replace it, else the system's, it
// and the user's own as layers (core/MarksStore.h, through files/PosixFiles.h).
// A right-click on a day cell, or the Menu key or Shift+F10 on a focused one, offers the mark
// colours (DayMenu.h); the choice is written by the core's marks transaction (into the
// portable file or the user's own) and the grid redrawn from it.
// Hovering a day cell (or Ctrl+F1 on a focused one) shows its date in full in both reckonings
// and its mark; a screen reader hears the same (DayCellAccessible.h). The texts are made when
// asked for, from what the grid shows.
// Cells are addressed [column = weekday 0..6][row = week 0..5]; day i (from 0) of a month whose
// 1st falls on weekday f sits at p = i + f: column p mod 7, row p div 7.
#pragma once

#include "MarksEdit.h"
#include "PosixFiles.h"
#include "UpDown.h"
#include "calendar_convert.h"
#include "calendar_year.h"
#include "core/MarksStore.h"
#include "core/MonthView.h"
#include "core/WindowState.h"
#include "ui_Main.h"

#include <QDate>
#include <QPalette>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QKeyEvent;
class QLineEdit;

class TMainForm : public QWidget, public Ui::TMainForm
{
    Q_OBJECT

public:
    // The reckoning, numbered as the items of rgStyle.
    enum class TStyle { New = 0, Old = 1 };

    // Opens on today's month, read from the system clock.
    explicit TMainForm(QWidget* parent = nullptr);
    // Opens on the month of the given day.
    explicit TMainForm(const QDate& today, QWidget* parent = nullptr);
    // Opens on month (1..12) of year (-32768..32767, no 0) in the given reckoning, with day
    // selected; a day past the end of that month selects its last day. Today (the system's date
    // when not given) is the day the grid marks as today.
    TMainForm(
        int year, int month, int day, TStyle style, QDate today = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    QButtonGroup* rgStyleItems = nullptr; // item 0 "Новый" (Gregorian), 1 "Старый" (Julian)

    QString AppPath;
    QString MarksFileName; // the marks file beside the program, the first place looked in
    QStringList MarkedDays;
    calendar::TYear Year {};
    std::array<std::uint8_t, 31> DayNumbers {};
    std::array<std::array<QLineEdit*, 6>, 7> DayEdits {};

    // The window's state: what it shows and which day is selected (core/WindowState.h).
    const core::WindowState& State() const { return state_; }
    // The selected day; it may lie past the shown month's end (31 kept in February).
    int CurrentDay() const { return state_.Selected; }
    // The year the grid shows (the one last applied), as the user numbers years.
    int ShownYear() const { return state_.Year; }
    // Today's date (new style), which the grid marks in either reckoning.
    QDate Today;
    // Page Up / Page Down (with Ctrl: Months is 12): the month Months away from the one shown,
    // keeping the selected day; nothing happens past the ends of the range.
    void StepMonths(int Months);
    // The repeated digit sum of the shown year, the shown month and Day.
    std::int32_t DateNumber(std::uint8_t Day) const;
    // "Дата: d.m.y", a line feed and a carriage return, "Число дня: n".
    QString DateNumberMessage() const;

    // What the grid shows: the month the core laid out at the last redraw.
    const core::MonthView& ShownMonth() const { return view_; }

    // What is said of a day cell: its tooltip, and its name and description for a screen
    // reader (core/MonthView.h); a cell outside the month has no tooltip and is named empty.
    QString DayCellToolTip(const QLineEdit* Cell) const;
    QString DayCellName(const QLineEdit* Cell) const;
    QString DayCellDescription(const QLineEdit* Cell) const;

    void ClearMonth();
    void SetDaysCount(bool Leap, std::uint8_t FirstDay);
    std::int16_t CurrentYearDaysCount() const;
    void SetDaysCountYearOldStyle(std::int16_t Y);
    void SetDaysCountYearNewStyle(std::int16_t Y);

public slots:
    void udYearClick(platform::TUpDown::Button Button);
    void rgStyleClick();
    void ComboMonthChange();
    void udYearChanging(bool* AllowChange);
    void btnDateNumberClick();
    void btnAboutClick();
    void btnSaveToClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Takes the state a move gives and does what it asks: writes the mark, redraws the grid
    // when the month, the reckoning or today changed (or ForceRedraw asks, as the month list, the
    // spinner and the reckoning always re-read the marks file), shows the year box, moves the
    // focus to the selected day when a day cell has it, shows the message.
    void Apply(const core::Moved& Moved, bool ForceRedraw = false);
    // Lays out the state's month and puts it on the controls.
    void Redraw();
    // A day key pressed on a focused cell; false for another key.
    bool DayCellKey(const QKeyEvent& Key);
    bool DayCellFocused() const;
    // The year the year box's text names (the spinner's reading).
    core::Moved TypedYear() const;

    // Puts the view on the cells, touching only those whose text or colour changes: a day's
    // number, in its mark's colour, else Sunday red, else the window-text colour.
    void ShowGrid(const core::MonthView& View);

    // The palette of a cell whose text has the given colour; built once per colour.
    const QPalette& CellPalette(const QColor& color);
    void setTextColor(QLineEdit* cell, const QColor& color);

    void FormCreate(int year, int month, int day, TStyle style);
    void FormDestroy();
    void FormActivate();
    void edYearKeyDown(int Key);
    void edYearKeyUp(int Key);
    void DayCellEnter(QLineEdit* Sender);
    // Frames today's cell when the shown month holds today, in the shown reckoning.
    void MarkToday();
    // Moves Today on at midnight, for a window opened on the system's date.
    void FollowTheDate();
    // The grid position (row * 7 + column) of a day cell; -1 for another widget.
    int CellPosition(const QLineEdit* Cell) const;
    // Today as the core takes it; nothing when no day is today.
    std::optional<calendar::TDate> TodayDate() const;
    // The marks menu of a day cell at Position (global); an empty cell has none.
    void DayCellMenu(QLineEdit* Cell, const QPoint& Position);
    // Names the controls for screen readers.
    void NameControls();
    void CreateDayCells();

    bool activatedOnce_ = false;
    std::vector<std::pair<QRgb, QPalette>> cellPalettes_; // by the text colour
    std::array<QString, 31> dayTexts_; // the decimal texts of DayNumbers
    // The marks files' places but the one beside the program, fixed for the window's life.
    core::MarksPlaces marksPlaces_;
    files::PosixFiles files_;
    std::unique_ptr<core::MarksStore> marks_; // for MarksFileName as it is now
    core::MarksStore& Marks();
    core::WindowState state_; // what the window shows and which day is selected
    core::MonthView view_; // what the grid shows, laid out by the core at each redraw
    QLineEdit* todayCell_ = nullptr; // the cell the frame is on, or null
    bool followsSystemDate_ = false; // Today is the system's date, and moves on with it
};

// The one main window, set by the program entry; the export dialog reads the grid through it.
extern TMainForm* MainForm;
