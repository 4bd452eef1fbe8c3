// One full year refresh of the main window (udYearClick: lay out the year, clear and redraw
// the grid, read the marks file and colour the marked days), offscreen, with a marks file that
// holds all five colours for the shown month.
//
//   build/release/bench/bench_refresh --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include "Main.h"

#include <QApplication>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void BM_YearRefresh(benchmark::State& state)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"reddates.ini"_s));
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the marks file");
        return;
    }
    file.write(QStringEncoder("windows-1251")
                   .encode(u"[Май]\r\nRedDates=1,9\r\nBlueDates=3,10\r\nLimeDates=4,11\r\n"
                           "AquaDates=5,12\r\nFuchsiaDates=6,13\r\n"_s));
    file.close();

    TMainForm form(QDate(2001, 5, 1));
    form.MarksFileName = file.fileName();
    form.show();
    QCoreApplication::processEvents();
    const bool julian = state.range(0) != 0;
    if (julian)
        form.rbOldStyle->click();
    int year = 2001;
    for (auto _ : state) {
        // Alternate two years so that every refresh really changes the grid.
        year = year == 2001 ? 2002 : 2001;
        form.udYear->setPosition(year);
        form.udYearClick(platform::TUpDown::Button::Up);
    }
    state.SetLabel(julian ? "Julian" : "Gregorian");
}

} // namespace

BENCHMARK(BM_YearRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
