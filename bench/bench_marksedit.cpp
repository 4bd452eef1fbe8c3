// Marking a day in a marks file as large as the reader reads (Profile::MaxFileSize), in the
// shapes that make a line-by-line edit work hardest: many short lines of every line end, keys
// without names, one section of many keys, many sections, bytes that are no text at all, and
// an ordinary file in each encoding the reader knows. The window waits on this at every mark.
// Each file is a little under the limit, so that the mark still fits in it.
//
// Besides the time, peak_heap is the most the edit held on the heap at once beyond the file
// itself, and the label says what the edit answered.
//
//   build/release/bench/bench_marksedit --benchmark_repetitions=5
//   --benchmark_report_aggregates_only
#include "MarksEdit.h"
#include "Profile.h"
#include "Text.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <string_view>

// Every allocation of the program counted, so that a mark's peak on the heap can be read.
namespace {

std::atomic<std::size_t> heapNow { 0 };
std::atomic<std::size_t> heapPeak { 0 };
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* counted(std::size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = heapNow += size;
    std::size_t peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) { }
    return block + kHeader;
}

void uncounted(void* pointer) noexcept
{
    if (pointer == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    heapNow -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

} // namespace

void* operator new(std::size_t size)
{
    return counted(size);
}
void* operator new[](std::size_t size)
{
    return counted(size);
}
void operator delete(void* pointer) noexcept
{
    uncounted(pointer);
}
void operator delete[](void* pointer) noexcept
{
    uncounted(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    uncounted(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept
{
    uncounted(pointer);
}

namespace {

using core::TextEncoding;

// Room left under the limit for what the mark adds.
constexpr std::size_t kRoom = 256;
constexpr std::size_t kSize = core::Profile::MaxFileSize - kRoom;

// head, then unit again and again while the whole stays within kSize.
std::string filled(std::string head, std::string_view unit)
{
    while (head.size() + unit.size() <= kSize)
        head += unit;
    return head;
}

std::string encoded(std::string_view text, TextEncoding kind)
{
    return core::EncodeText(text, kind).value();
}

// A file as people keep it, the months with their colours and a name or two, over and over,
// in the encoding given, after the byte-order mark given.
std::string ordinary(TextEncoding kind, std::string mark = {})
{
    return filled(std::move(mark),
        encoded("[Январь]\r\nRedDates=1,2,3,4,5,6,7,8\r\nBlueDates=19\r\n; Крещение\r\n\r\n"
                "[Май]\r\nRedDates=1,9\r\nНазвание=День Победы\r\n\r\n"
                "[Пасха]\r\nBlueDates=0,49\r\n\r\n",
            kind));
}

std::string randomBytes()
{
    std::mt19937 random(2025);
    std::string bytes(kSize, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

enum Shape : int {
    BlankLines,
    CrOnlyLines,
    EqualsLines,
    OneHugeSection,
    ManySections,
    RandomBytes,
    Utf16LE,
    Utf16BE,
    Utf16BlankLines,
    Windows1251,
    Utf8,
};

std::string fileOf(Shape shape)
{
    switch (shape) {
    case BlankLines:
        return filled({}, "\n");
    case CrOnlyLines:
        return filled({}, "\r");
    case EqualsLines:
        // Keys without a name in the month's own section: each is a key line to look at.
        return filled("[Январь]\r\n", "=\r\n");
    case OneHugeSection:
        return filled("[Январь]\r\nRedDates=1,7\r\n", "Note=x\r\n");
    case ManySections:
        // About 262,144 sections of one letter, the month's the last.
        return filled({}, "[s]\n").substr(32) + "[Январь]\nRedDates=1\n";
    case RandomBytes:
        return randomBytes();
    case Utf16LE:
        return ordinary(TextEncoding::Utf16LE, "\xFF\xFE");
    case Utf16BE:
        return ordinary(TextEncoding::Utf16BE, "\xFE\xFF");
    case Utf16BlankLines:
        return filled("\xFF\xFE", encoded("\r\n", TextEncoding::Utf16LE));
    case Windows1251:
        return ordinary(TextEncoding::Windows1251);
    case Utf8:
        return ordinary(TextEncoding::Utf8);
    }
    return {};
}

const char* statusName(core::MarksEdit::Status status)
{
    switch (status) {
    case core::MarksEdit::Status::Changed:
        return "changed";
    case core::MarksEdit::Status::Unchanged:
        return "unchanged";
    case core::MarksEdit::Status::ListTooLong:
        return "list too long";
    case core::MarksEdit::Status::FileTooBig:
        return "file too big";
    case core::MarksEdit::Status::NotEditable:
        return "not editable";
    }
    return "";
}

// 15 January 2025 marked blue, as the day menu does it.
core::MarksEdit markOnce(std::string_view file)
{
    return core::MarkShownDay(
        file, calendar::TReckoning::Gregorian, { 2025, 1, 15 }, core::DayMark::Blue);
}

void MarkShownDay(benchmark::State& state, Shape shape)
{
    const std::string file = fileOf(shape);

    const std::size_t before = heapNow.load();
    heapPeak = before;
    const core::MarksEdit first = markOnce(file);
    state.counters["peak_heap"] = benchmark::Counter(static_cast<double>(heapPeak.load() - before),
        benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.SetLabel(statusName(first.status));

    for (auto _ : state)
        benchmark::DoNotOptimize(markOnce(file));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK_CAPTURE(MarkShownDay, blank_lines, BlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, cr_only_lines, CrOnlyLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, equals_lines, EqualsLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, one_huge_section, OneHugeSection)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, many_sections, ManySections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, random_bytes, RandomBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, utf16le, Utf16LE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, utf16be, Utf16BE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, utf16le_blank_lines, Utf16BlankLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, windows1251, Windows1251)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MarkShownDay, utf8, Utf8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
