// The main of every core test program: GoogleTest's run, then a closing line "N passed,
// N failed" that a runner can read whatever the platform. On Windows it first makes sure that a
// crash ends the program with a non-zero status and a word on what happened, and never with a
// dialog waiting for a click: under Wine a crashed program can otherwise end with status 0.
#include <cstdio>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// The status abort() ends a program with on Windows.
constexpr UINT CrashStatus = 3;

LONG WINAPI ReportCrash(EXCEPTION_POINTERS* Info)
{
    const EXCEPTION_RECORD& Record = *Info->ExceptionRecord;
    std::fprintf(stderr, "unhandled exception 0x%08lX at %p: the test program ends here\n",
        static_cast<unsigned long>(Record.ExceptionCode), Record.ExceptionAddress);
    std::fflush(stderr);
    // Not ExitProcess: the crash may have left a lock held that exit handlers would wait on.
    TerminateProcess(GetCurrentProcess(), CrashStatus);
    return EXCEPTION_EXECUTE_HANDLER;
}

void EndCrashesPlainly()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(ReportCrash);
    // What ran before a crash is then already written out, not lost in a buffer.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    EndCrashesPlainly();
#endif
    testing::InitGoogleTest(&argc, argv);
    const int Result = RUN_ALL_TESTS();

    const testing::UnitTest& Tests = *testing::UnitTest::GetInstance();
    std::printf("%d passed, %d failed", Tests.successful_test_count(), Tests.failed_test_count());
    if (Tests.skipped_test_count() > 0)
        std::printf(", %d skipped", Tests.skipped_test_count());
    std::printf("\n");
    std::fflush(stdout);
    return Result;
}
