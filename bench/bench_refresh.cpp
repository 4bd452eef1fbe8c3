// One full year refresh of the main window (udYearClick: lay out the year, clear and redraw
// the grid, read the marks file and colour the marked days), offscreen, with a marks file that
// holds all five colours for the shown month; beside it the whole step of the year spinner, the
// refresh of an installed program, whose marks file is the system's (the last place looked in),
// and what the cell texts alone cost.
//
//   build/release/bench/bench_refresh --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include "Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// Refreshes a window showing May of 2001 and 2002 in turn, so that every refresh really changes
// the grid. With refreshOnly the clock runs around udYearClick alone; otherwise it also takes the
// spinner's own step before it, writing the year into the year box, as a click on an arrow does.
// With systemMarks the marks file is not beside the program nor the user's but the system's, so
// that every refresh looks in all three places before it reads.
// The marks file the refreshes read: a small one of month sections, or the one Dalvorin ships,
// alone or under a user's own file of a few marks (two layers).
enum class Marks { Small, Shipped, ShippedUnderUsers };

void runYearRefreshes(
    benchmark::State& state, bool refreshOnly, bool systemMarks = false, Marks marks = Marks::Small)
{
    QTemporaryDir dir;
    const QString marksFolder = systemMarks ? dir.filePath(u"system/dalvorin"_s) : dir.path();
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CONFIG_HOME", home);
        qputenv("XDG_CONFIG_DIRS", dirs);
    });
    if (systemMarks) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(u"home"_s)));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(u"system"_s)));
    }
    QFile file(QDir(marksFolder).filePath(u"reddates.ini"_s));
    if (!QDir().mkpath(marksFolder) || !file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the marks file");
        return;
    }
    if (marks == Marks::ShippedUnderUsers) {
        QFile own(dir.filePath(u"home/dalvorin/reddates.ini"_s));
        if (!QDir().mkpath(dir.filePath(u"home/dalvorin"_s)) || !own.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the user's marks file");
            return;
        }
        own.write("; mine\n\n[\xD0\x9C\xD0\xB0\xD0\xB9]\nBlueDates=12\nRedDates=1\n");
    }
    if (marks != Marks::Small) {
        QFile shipped(QStringLiteral(DALVORIN_SHIPPED_DATA "/reddates.ini"));
        if (!shipped.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the shipped marks file");
            return;
        }
        file.write(shipped.readAll());
    } else {
        file.write(QStringEncoder("windows-1251")
                       .encode(u"[Май]\r\nRedDates=1,9\r\nBlueDates=3,10\r\nLimeDates=4,11\r\n"
                               "AquaDates=5,12\r\nFuchsiaDates=6,13\r\n"_s));
    }
    file.close();

    TMainForm form(QDate(2001, 5, 1));
    form.MarksFileName = systemMarks ? dir.filePath(u"reddates.ini"_s) : file.fileName();
    form.show();
    QCoreApplication::processEvents();
    const bool julian = state.range(0) != 0;
    if (julian)
        form.rbOldStyle->click();
    int year = 2001;
    for (auto _ : state) {
        year = year == 2001 ? 2002 : 2001;
        form.udYear->setPosition(year);
        if (!refreshOnly) {
            form.udYearClick(platform::TUpDown::Button::Up);
            continue;
        }
        const auto begin = std::chrono::steady_clock::now();
        form.udYearClick(platform::TUpDown::Button::Up);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.SetLabel(marks == Marks::ShippedUnderUsers ? "the shipped file under the user's"
            : marks == Marks::Shipped                ? "the shipped marks file"
            : systemMarks                            ? "system's marks file"
            : julian                                 ? "Julian"
                                                     : "Gregorian");
}

void BM_YearRefresh(benchmark::State& state)
{
    runYearRefreshes(state, true);
}

void BM_YearRefreshSystemMarks(benchmark::State& state)
{
    runYearRefreshes(state, true, true);
}

// The refresh with the marks file Dalvorin ships as the system's: what a user who never edits
// it meets, with every kind of section the file holds.
void BM_YearRefreshShippedMarks(benchmark::State& state)
{
    runYearRefreshes(state, true, true, Marks::Shipped);
}

// The same with the user's own file above it: the layers a user who has marked a day reads.
void BM_YearRefreshLayeredMarks(benchmark::State& state)
{
    runYearRefreshes(state, true, true, Marks::ShippedUnderUsers);
}

void BM_YearStep(benchmark::State& state)
{
    runYearRefreshes(state, false);
}

// What the text of the cells alone costs: the same step (every day one cell further on) put
// on 42 bare line edits set up like the day cells, with nothing else around it. A refresh
// cannot be cheaper than this while the cells are line edits.
void BM_CellTextOnly(benchmark::State& state)
{
    QWidget window;
    window.resize(200, 200);
    std::array<QLineEdit*, 42> cells {};
    for (std::size_t k = 0; k < cells.size(); ++k) {
        auto* cell = new QLineEdit(&window);
        cell->setGeometry(static_cast<int>(k % 7) * 21, static_cast<int>(k / 7) * 21, 21, 21);
        cell->setReadOnly(true);
        QFont font = cell->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        cell->setFont(font);
        cells[k] = cell;
    }
    window.show();
    QCoreApplication::processEvents();
    // May 2001 starts on a Tuesday (offset 1), May 2002 on a Wednesday (offset 2).
    std::array<std::array<QString, 42>, 2> months;
    for (std::size_t m = 0; m < 2; ++m) {
        for (int day = 0; day < 31; ++day)
            months[m][static_cast<std::size_t>(day) + m + 1] = QString::number(day + 1);
    }
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = 1 - shown;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (cells[k]->text() != months[shown][k])
                cells[k]->setText(months[shown][k]);
        }
    }
}

} // namespace

BENCHMARK(BM_YearRefresh)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YearRefreshSystemMarks)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YearRefreshShippedMarks)
    ->Args({ 0 })
    ->Args({ 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YearRefreshLayeredMarks)
    ->Args({ 0 })
    ->Args({ 1 })
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YearStep)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CellTextOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
