/*
 * Turns chosen months into the lines of a terminal page. ChooseMonths and ChooseEasterYears read
 * the positional words and the -y, -3, -A and -B counts into a run of consecutive months or a span
 * of years, and report trouble as an error text. PageLines lays MonthView grids out three to a
 * row, either a weekday per line (verticalRow) or a week per line (horizontalRow). Both layouts
 * build each day through cellField and each week number through weekField, and rowWidth repeats
 * their widths so that the header can be centred. NamedDayLines and EasterLines build aligned
 * tables whose widths are measured with TextColumns.
 */
#include "CalendarPage.h"

#include "CommandLine.h"
#include "DayTexts.h"
#include "Easter.h"
#include "Text.h"
#include "calendar_year.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace core {

namespace {

using calendar::TDate;
using calendar::TReckoning;

// Index 0 is Monday, the same index that a day number modulo 7 gives in NamedDayLines. The header
// padding below assumes each label is two columns wide.
constexpr std::array<std::string_view, 7> kWeekDays { "Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс" };

// Every month of the calendar's years: no count of months before or after can reach further.
constexpr std::int32_t kCalendarMonths = (calendar::MaxYear - calendar::MinYear) * 12;

// Pads on the right to width, measured with TextColumns rather than in bytes because the text is
// multibyte UTF-8. Text that is already as wide or wider comes back unchanged and is never cut.
std::string padded(std::string text, std::size_t width)
{
    const std::size_t columns = TextColumns(text);
    return columns < width ? text + std::string(width - columns, ' ') : text;
}

// Pads only on the left and rounds down, so 6 columns in a width of 21 get 7 spaces. Callers that
// need the full width pass the result through padded.
std::string centred(std::string_view text, std::size_t width)
{
    const std::size_t columns = TextColumns(text);
    return std::string(columns < width ? (width - columns) / 2 : 0, ' ') + std::string(text);
}

// For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
// erased.
void trimEnd(std::string& line)
{
    line.erase(line.find_last_not_of(' ') + 1);
}

// from_chars accepts a minus but not a plus, so one leading plus is stripped here and a second
// sign after it ("+-3", "++3") is refused. The limit of 12 characters keeps any accepted value
// well inside int64. An empty word, a lone sign or trailing characters give nullopt.
std::optional<std::int64_t> numberOf(std::string_view word)
{
    const bool plus = word.starts_with('+');
    if (plus)
        word.remove_prefix(1);
    if (word.empty() || word.size() > 12 || (plus && (word[0] == '+' || word[0] == '-')))
        return std::nullopt;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return number;
}

std::string badMonth(std::string_view word)
{
    return "неверный месяц " + QuotedWord(word)
        + ": нужно число от 1 до 12 или название месяца, от Январь до Декабрь";
}

std::string badYear(std::string_view word)
{
    return "неверный год " + QuotedWord(word)
        + ": нужно число от -32768 до -1 или от 1 до 32767 (года 0 нет)";
}

// Fills a TYear with the month lengths of the year in the given reckoning. DateOfWord reads them
// to refuse a day past the end of its month.
calendar::TYear laidOut(TReckoning reckoning, std::int32_t year)
{
    calendar::TYear laid {};
    if (reckoning == TReckoning::Julian)
        calendar::SetDaysCountYearOldStyle(laid, static_cast<std::int16_t>(year));
    else
        calendar::SetDaysCountYearNewStyle(laid, static_cast<std::int16_t>(year));
    return laid;
}

const char* styleWords(TReckoning reckoning)
{
    return reckoning == TReckoning::Julian ? "по старому стилю" : "по новому стилю";
}

// Comparing only the ends is enough because ChooseMonths yields consecutive months, and an empty
// span counts as a single year. When this is true, month titles and named-day dates carry their
// year.
bool severalYears(std::span<const MonthView> months)
{
    return !months.empty() && months.front().Year != months.back().Year;
}

// What a cell shows: its day, or its day of the year.
std::string cellDigits(const MonthView& view, const MonthCell& cell, const PageStyle& style)
{
    if (!style.DayOfYear)
        return std::to_string(cell.Day);
    return std::to_string(DayOfYear(
        view.Reckoning, TDate { view.Year, static_cast<std::uint8_t>(view.Month), cell.Day }));
}

// The pad is measured on the bare digits and the decorator gets only the digits, so colour escapes
// neither count toward the width nor colour the blank. A width of 3 or 4 fits a day of the month,
// or a day of the year up to 366, plus a separating blank. A cell with Day 0 lies outside the
// month and stays blank.
std::string cellField(const MonthView& view, int position, const PageStyle& style,
    std::size_t width, const DayDecorator& decorate)
{
    const MonthCell& cell = view.Cells[static_cast<std::size_t>(position)];
    if (cell.Day == 0)
        return std::string(width, ' ');
    std::string digits = cellDigits(view, cell, style);
    const std::string pad(width - digits.size(), ' ');
    return pad + (decorate ? decorate(cell, std::move(digits)) : digits);
}

// The week number of grid row r of the view, blank for a row without a day of the month.
std::string weekField(const MonthView& view, int row, std::size_t width)
{
    // Each grid row is one Monday-to-Sunday week, so the first day of the month found in it names
    // the week. For an old-style view the Julian day number goes to IsoWeek, which counts
    // Gregorian weeks, so the result is the new-style number of the same week.
    for (int c = 0; c < GridColumns; ++c) {
        if (const std::optional<TDate> date = DateOfCell(view, row * GridColumns + c)) {
            const std::string number
                = std::to_string(IsoWeek(calendar::DayNumber(view.Reckoning, *date)));
            return std::string(width - number.size(), ' ') + number;
        }
    }
    return std::string(width, ' ');
}

std::string monthTitle(const MonthView& view, bool withYear)
{
    const std::string& name = MonthNames[static_cast<std::size_t>(view.Month - 1)];
    return withYear ? name + ' ' + std::to_string(view.Year) : name;
}

// One row of up to three months, by weekday: a weekday a line, the weeks in columns.
void verticalRow(std::vector<std::string>& lines, std::span<const MonthView> row,
    const PageStyle& style, bool withYear, const DayDecorator& decorate)
{
    const std::size_t cell = style.DayOfYear ? 4 : 3;
    const std::size_t block = GridRows * cell;
    const std::string gap = "  ";
    // Each week is a column here. The four blanks clear the weekday label ("  Пн"), and the
    // centred title is padded to the whole block so that the next title starts over its own grid.
    std::string title = "    ";
    for (std::size_t m = 0; m < row.size(); ++m) {
        if (m > 0)
            title += gap;
        title += padded(centred(monthTitle(row[m], withYear), block), block);
    }
    trimEnd(title);
    lines.push_back(std::move(title));
    for (int w = 0; w < GridColumns; ++w) {
        // Line w holds weekday w of every week: cell r * GridColumns + w steps down through the
        // grid's rows.
        std::string line = "  " + std::string(kWeekDays[static_cast<std::size_t>(w)]);
        for (std::size_t m = 0; m < row.size(); ++m) {
            if (m > 0)
                line += gap;
            for (int r = 0; r < GridRows; ++r)
                line += cellField(row[m], r * GridColumns + w, style, cell, decorate);
        }
        trimEnd(line);
        lines.push_back(std::move(line));
    }
    if (style.WeekNumbers) {
        // " Нед" is four columns wide, the same as the weekday labels, so each week number sits
        // under its week.
        std::string line = " Нед";
        for (std::size_t m = 0; m < row.size(); ++m) {
            if (m > 0)
                line += gap;
            for (int r = 0; r < GridRows; ++r)
                line += weekField(row[m], r, cell);
        }
        trimEnd(line);
        lines.push_back(std::move(line));
    }
}

// One row of up to three months, by week: a weekday a column, a week a line.
void horizontalRow(std::vector<std::string>& lines, std::span<const MonthView> row,
    const PageStyle& style, bool withYear, const DayDecorator& decorate)
{
    // A month's block is the optional week-number column plus one cell per weekday. The gap
    // between months is three blanks here and two in the vertical layout, and rowWidth must repeat
    // both.
    const std::size_t cell = style.DayOfYear ? 4 : 3;
    const std::size_t weeks = style.WeekNumbers ? cell : 0;
    const std::size_t block = weeks + GridColumns * cell;
    const std::string gap = "   ";
    std::string title = " ";
    std::string header = " ";
    for (std::size_t m = 0; m < row.size(); ++m) {
        if (m > 0) {
            title += gap;
            header += gap;
        }
        title += padded(centred(monthTitle(row[m], withYear), block), block);
        if (style.WeekNumbers)
            header += std::string(cell - 3, ' ') + "Нед";
        for (const std::string_view day : kWeekDays)
            header += std::string(cell - 2, ' ') + std::string(day);
    }
    trimEnd(title);
    lines.push_back(std::move(title));
    lines.push_back(std::move(header));
    for (int r = 0; r < GridRows; ++r) {
        // A week line no month of the row reaches is left out.
        if (std::none_of(row.begin(), row.end(), [r](const MonthView& view) {
                return view.Cells[static_cast<std::size_t>(r * GridColumns)].Day != 0
                    || view.Cells[static_cast<std::size_t>(r * GridColumns + GridColumns - 1)].Day
                    != 0;
            }))
            continue;
        std::string line = " ";
        for (std::size_t m = 0; m < row.size(); ++m) {
            if (m > 0)
                line += gap;
            if (style.WeekNumbers)
                line += weekField(row[m], r, cell);
            for (int c = 0; c < GridColumns; ++c)
                line += cellField(row[m], r * GridColumns + c, style, cell, decorate);
        }
        trimEnd(line);
        lines.push_back(std::move(line));
    }
}

// The width of a full row of months, for centring the header over it.
std::size_t rowWidth(std::size_t months, const PageStyle& style)
{
    // This must match what verticalRow and horizontalRow build: a 4-column label or a 1-column
    // lead, the month blocks, and gaps of 2 or 3. months must be at least 1, or months - 1 wraps
    // in size_t; PageLines passes 1 to 3.
    const std::size_t cell = style.DayOfYear ? 4 : 3;
    if (style.Layout == ExportLayout::Vertical)
        return 4 + months * GridRows * cell + (months - 1) * 2;
    const std::size_t block = (style.WeekNumbers ? cell : 0) + GridColumns * cell;
    return 1 + months * block + (months - 1) * 3;
}

// Whether a name's entry is a date of the other reckoning than the one shown, or counted from the
// Easter computed in it: that date is said beside the name.
bool statedInOther(MarkSource source, TReckoning shown)
{
    // In a new-style view, OldStyle and Pascha entries come from the other reckoning; in an
    // old-style view, NewStyle and WesternEaster entries do. Every other source counts as the
    // shown reckoning.
    if (shown == TReckoning::Gregorian)
        return source == MarkSource::OldStyle || source == MarkSource::Pascha;
    return source == MarkSource::NewStyle || source == MarkSource::WesternEaster;
}

} // namespace

ChosenMonths ChooseMonths(const PageChoice& Choice)
{
    ChosenMonths chosen;
    int month = Choice.Today.Month;
    std::int32_t year = Choice.Today.Year;
    bool wholeYear = Choice.WholeYear;
    const std::span<const std::string> words = Choice.Words;
    if (words.size() > 2) {
        chosen.Error
            = "лишний аргумент " + QuotedWord(words[2]) + ": можно указать только месяц и год";
        return chosen;
    }
    // Two words are a month and then a year. A result of 0 means the word was not read, and when
    // both words are bad the error names the month.
    if (words.size() == 2) {
        month = MonthOfWord(words[0]);
        year = YearOfWord(words[1]);
        if (month == 0 || year == 0) {
            chosen.Error = month == 0 ? badMonth(words[0]) : badYear(words[1]);
            return chosen;
        }
    } else if (words.size() == 1) {
        // A single word is tried as a month first and only then as a year, which turns on the
        // whole year. With -y the word is read only as a year.
        const int named = wholeYear ? 0 : MonthOfWord(words[0]);
        if (named != 0) {
            month = named;
        } else if (const std::int32_t y = YearOfWord(words[0]); y != 0) {
            year = y;
            wholeYear = true;
        } else {
            chosen.Error = wholeYear ? badYear(words[0])
                                     : "неверный месяц или год " + QuotedWord(words[0])
                    + ": нужен месяц (от 1 до 12 или название) или год (от -32768 до 32767, "
                      "года 0 нет)";
            return chosen;
        }
    }
    // first is the offset of the first month shown from (year, month), and count is how many are
    // shown. A whole year goes back to January: month 5 gives first -4 and count 12, while -3
    // gives -1 and 3. After that, -B 2 moves first two months back and adds 2 to count, and -A
    // adds its months at the end; negative values remove months instead. int64 holds the sum of
    // the two int32 counts.
    std::int64_t first = 0;
    std::int64_t count = 1;
    if (wholeYear) {
        first = 1 - month;
        count = 12;
    } else if (Choice.Three) {
        first = -1;
        count = 3;
    }
    first -= Choice.Before;
    count += std::int64_t { Choice.Before } + Choice.After;
    if (count <= 0) {
        chosen.Error = "после -A и -B не осталось ни одного месяца";
        return chosen;
    }
    if (count > MaxPageMonths) {
        chosen.Error = "слишком много месяцев (" + std::to_string(count) + "): за раз можно "
            + "показать не больше " + std::to_string(MaxPageMonths) + ", тысячу лет";
        return chosen;
    }
    // Both ends are checked before anything is added. Every month between them is then in range,
    // so the dereference in the loop cannot meet nullopt.
    if (!StepMonths(year, month, static_cast<int>(first))
        || !StepMonths(year, month, static_cast<int>(first + count - 1))) {
        chosen.Error = "месяцы выходят за пределы календаря (от января -32768 до декабря 32767 "
                       "года)";
        return chosen;
    }
    chosen.Months.reserve(static_cast<std::size_t>(count));
    for (std::int64_t k = 0; k < count; ++k)
        chosen.Months.push_back(*StepMonths(year, month, static_cast<int>(first + k)));
    return chosen;
}

ChosenYears ChooseEasterYears(std::span<const std::string> Words, std::int32_t ThisYear)
{
    // Both years default to ThisYear. One word sets both, two words set the first and the last,
    // and a last year before the first is an error.
    ChosenYears chosen { ThisYear, ThisYear, {} };
    if (Words.size() > 2) {
        chosen.Error = "лишний аргумент " + QuotedWord(Words[2])
            + ": для --easter можно указать год или первый и последний год";
        return chosen;
    }
    for (std::size_t k = 0; k < Words.size(); ++k) {
        const std::int32_t year = YearOfWord(Words[k]);
        if (year == 0) {
            chosen.Error = badYear(Words[k]);
            return chosen;
        }
        (k == 0 ? chosen.First : chosen.Last) = year;
        if (Words.size() == 1)
            chosen.Last = year;
    }
    if (chosen.Last < chosen.First)
        chosen.Error = "последний год " + std::to_string(chosen.Last) + " раньше первого, "
            + std::to_string(chosen.First);
    return chosen;
}

std::optional<std::int32_t> MonthCountOfWord(std::string_view Word)
{
    const std::optional<std::int64_t> number = numberOf(Word);
    // Any count beyond the calendar's whole span of months is refused, which also lets the value
    // fit the int32 cast.
    if (!number || *number < -kCalendarMonths || *number > kCalendarMonths)
        return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

std::optional<TDate> DateOfWord(std::string_view Word, TReckoning Reckoning)
{
    // The year may carry a minus; the month and the day follow the last two hyphens.
    const std::size_t second = Word.rfind('-');
    // Splitting at the last two hyphens lets the year keep a leading minus. A word whose only
    // other hyphen is at the start, as in "-03-15", leaves no year and is refused; the check for
    // second == 0 also keeps second - 1 from wrapping.
    if (second == std::string_view::npos || second == 0)
        return std::nullopt;
    const std::size_t first = Word.rfind('-', second - 1);
    if (first == std::string_view::npos || first == 0)
        return std::nullopt;
    const std::string_view yearWord = Word.substr(0, first);
    const std::string_view monthWord = Word.substr(first + 1, second - first - 1);
    const std::string_view dayWord = Word.substr(second + 1);
    // Month and day must each be one or two ASCII digits. Anything else becomes 0, which the range
    // checks below refuse.
    const auto part = [](std::string_view digits) -> int {
        if (digits.empty() || digits.size() > 2
            || !std::all_of(
                digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        return std::stoi(std::string(digits));
    };
    const std::int32_t year = YearOfWord(yearWord);
    const int month = part(monthWord);
    const int day = part(dayWord);
    if (year == 0 || month < 1 || month > 12 || day < 1)
        return std::nullopt;
    // The day is checked against the month's length in the chosen reckoning, so day 30 of month 02
    // is refused in every year.
    if (day > laidOut(Reckoning, year).Months[static_cast<std::size_t>(month - 1)].DaysCount)
        return std::nullopt;
    return TDate { year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day) };
}

int DayOfYear(TReckoning Reckoning, TDate Date)
{
    // Counts from the first of January in the same year and reckoning: day 1 of month 2 gives 31 +
    // 1 = 32.
    return static_cast<int>(calendar::DayNumber(Reckoning, Date)
               - calendar::DayNumber(Reckoning, TDate { Date.Year, 1, 1 }))
        + 1;
}

int IsoWeek(std::int64_t DayNumber)
{
    // Day number 0 was a Monday. A week belongs to the year that holds its Thursday and is
    // numbered by that Thursday's day of the year; that year may lie just outside the calendar's
    // range, so its day of the year is counted here rather than by DayNumber.
    const std::int64_t weekday = (DayNumber % 7 + 7) % 7;
    const TDate thursday
        = calendar::DateOfDayNumber(TReckoning::Gregorian, DayNumber - weekday + 3);
    // These are the days before each month in a common year; for leap years a day is added after
    // February below.
    static constexpr std::array<int, 12> kBefore { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304,
        334 };
    // Leap years follow astronomical numbering, in which year -1 becomes 0. That is divisible by 4
    // and by 400, so year -1 is a leap year.
    const std::int64_t astronomical = thursday.Year < 0 ? thursday.Year + 1 : thursday.Year;
    const auto divides = [astronomical](int d) { return (astronomical % d + d) % d == 0; };
    const bool leap = divides(4) && (!divides(100) || divides(400));
    const int ordinal = kBefore[static_cast<std::size_t>(thursday.Month - 1)] + thursday.Day
        + (leap && thursday.Month > 2 ? 1 : 0);
    // A Thursday on days 1 to 7 of its year falls in week 1, and one on day 8 falls in week 2.
    return (ordinal - 1) / 7 + 1;
}

std::string PageHeader(std::span<const MonthView> Months, const PageStyle& Style)
{
    if (Months.empty())
        return {};
    const TReckoning reckoning = Months.front().Reckoning;
    // Gives "Годы A–B" when the months cross a year and "Год A" otherwise, followed by the
    // reckoning. In an old-style view, week numbers are flagged as new-style, which is how
    // weekField computes them.
    std::string header = severalYears(Months) ? "Годы " + std::to_string(Months.front().Year)
            + "\u2013" + std::to_string(Months.back().Year)
                                              : "Год " + std::to_string(Months.front().Year);
    (header += ' ') += styleWords(reckoning);
    if (Style.WeekNumbers && reckoning == TReckoning::Julian)
        header += ", номера недель по новому";
    return header;
}

std::vector<std::string> PageLines(
    std::span<const MonthView> Months, const PageStyle& Style, const DayDecorator& Decorate)
{
    std::vector<std::string> lines;
    if (Months.empty())
        return lines;
    const std::size_t perRow = 3;
    // The header is centred over the first row, which is as wide as every full row. Each row of
    // three months follows a blank line. Decorate may be empty, and cellField then leaves the
    // digits plain.
    lines.push_back(
        centred(PageHeader(Months, Style), rowWidth(std::min(perRow, Months.size()), Style)));
    const bool withYear = severalYears(Months);
    for (std::size_t from = 0; from < Months.size(); from += perRow) {
        lines.emplace_back();
        const auto row = Months.subspan(from, std::min(perRow, Months.size() - from));
        if (Style.Layout == ExportLayout::Vertical)
            verticalRow(lines, row, Style, withYear, Decorate);
        else
            horizontalRow(lines, row, Style, withYear, Decorate);
    }
    return lines;
}

std::vector<std::string> NamedDayLines(
    std::span<const MonthView> Months, const DayDecorator& Decorate)
{
    struct Row
    {
        const MonthView* View;
        int Day;
        std::string Date;
        std::string Names;
        std::string Other;
    };
    std::vector<Row> rows;
    const bool withYear = severalYears(Months);
    for (const MonthView& view : Months) {
        for (int day = 1; day <= view.DaysCount; ++day) {
            const std::vector<std::string_view> names = DayNames(view, day);
            if (names.empty())
                continue;
            Row row { &view, day, {}, {}, {} };
            // Days 1 to 9 get a leading blank so that the dates line up.
            row.Date = (day < 10 ? " " : "") + DayOfMonthInWords(day, view.Month);
            if (withYear)
                row.Date += ' ' + YearInWords(view.Year);
            for (const std::string_view name : names)
                (row.Names += row.Names.empty() ? "" : "; ") += ShowControls(name);
            // The other reckoning's date is added only when at least one of the day's names is
            // stated in that reckoning. Its year is appended when it differs, and a date outside
            // the calendar's range is reported as such.
            const bool other
                = std::any_of(view.Names.begin(), view.Names.end(), [&](const DayName& n) {
                      return n.Day == day && statedInOther(n.From.Source, view.Reckoning);
                  });
            if (other) {
                const TDate date { view.Year, static_cast<std::uint8_t>(view.Month),
                    static_cast<std::uint8_t>(day) };
                const std::optional<TDate> there = calendar::InOtherReckoning(view.Reckoning, date);
                const char* style = view.Reckoning == TReckoning::Gregorian ? "ст. ст." : "н. ст.";
                if (!there)
                    row.Other = std::string("вне диапазона календаря ") + style;
                else
                    row.Other = DayOfMonthInWords(there->Day, there->Month)
                        + (there->Year != view.Year ? ' ' + YearInWords(there->Year) : "") + ' '
                        + style;
            }
            rows.push_back(std::move(row));
        }
    }
    // dateWidth covers all rows, but namesWidth covers only rows that carry the other date. Only
    // those rows pad their names, which lines up the other dates without leaving trailing blanks
    // elsewhere.
    std::size_t dateWidth = 0;
    std::size_t namesWidth = 0;
    for (const Row& row : rows) {
        dateWidth = std::max(dateWidth, TextColumns(row.Date));
        if (!row.Other.empty())
            namesWidth = std::max(namesWidth, TextColumns(row.Names));
    }
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (Row& row : rows) {
        const MonthView& view = *row.View;
        const std::size_t columns = TextColumns(row.Date);
        // The colour dresses the date, not the blank that aligns it.
        const std::size_t text = row.Date.find_first_not_of(' ');
        std::string line = row.Date.substr(0, text);
        // row.Day comes from the range 1 to DaysCount above, so CellOfDay finds a cell for it.
        line += Decorate ? Decorate(view.Cells[static_cast<std::size_t>(*CellOfDay(view, row.Day))],
                    row.Date.substr(text))
                         : row.Date.substr(text);
        // This leaves two blanks after the widest date. columns is never more than dateWidth, so
        // the subtraction cannot wrap.
        line += std::string(dateWidth - columns + 2, ' ');
        const TDate date { view.Year, static_cast<std::uint8_t>(view.Month),
            static_cast<std::uint8_t>(row.Day) };
        const std::int64_t number = calendar::DayNumber(view.Reckoning, date);
        (line += kWeekDays[static_cast<std::size_t>((number % 7 + 7) % 7)]) += "  ";
        if (row.Other.empty()) {
            line += row.Names;
        } else {
            line += padded(row.Names, namesWidth);
            (line += "  ") += row.Other;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> EasterLines(std::int32_t First, std::int32_t Last)
{
    std::vector<std::array<std::string, 4>> rows;
    rows.push_back({ "Год", "Пасха по старому стилю", "Пасха по новому стилю",
        "Пасха западная (по новому стилю)" });
    // y is int64 so that ++y past the calendar's top year cannot overflow. Year 0 does not exist
    // and is skipped, so years -1 to 1 give two rows.
    for (std::int64_t y = First; y <= Last; ++y) {
        if (y == 0)
            continue;
        const auto year = static_cast<std::int32_t>(y);
        const TDate pascha = JulianEaster(year);
        // The Julian Pascha in the new style, with its year added when that differs, or a note
        // when it falls outside the calendar.
        const std::optional<TDate> paschaNew
            = calendar::InOtherReckoning(TReckoning::Julian, pascha);
        const TDate western = GregorianEaster(year);
        rows.push_back({ std::to_string(year), DayOfMonthInWords(pascha.Day, pascha.Month),
            paschaNew ? DayOfMonthInWords(paschaNew->Day, paschaNew->Month)
                    + (paschaNew->Year != year ? ' ' + YearInWords(paschaNew->Year) : "")
                      : "вне диапазона календаря",
            DayOfMonthInWords(western.Day, western.Month) });
    }
    // Widths include the header row. Each column except the last is padded two past its widest
    // cell, and the last is left unpadded so no line ends in blanks.
    std::array<std::size_t, 4> widths {};
    for (const auto& row : rows)
        for (std::size_t k = 0; k < row.size(); ++k)
            widths[k] = std::max(widths[k], TextColumns(row[k]));
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t k = 0; k < row.size(); ++k)
            line += k + 1 < row.size() ? padded(row[k], widths[k] + 2) : row[k];
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace core
