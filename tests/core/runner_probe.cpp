// Test programs that go wrong on purpose, for the Windows build's checks of its own test runner
// (tests/core/CMakeLists.txt runs each alone with --gtest_filter): under Wine a crashed program
// can end with status 0, so the runner must judge by our main's closing line as well.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

// An access violation, which our main's crash filter reports and turns into status 3.
TEST(Probe, Crashes)
{
    volatile int* Nowhere = nullptr;
    *Nowhere = 1;
}

// Status 0 without the closing line, as a program that Wine ends early can leave.
TEST(Probe, EndsEarly)
{
    std::_Exit(0);
}

// The test data is named by its Linux path, which must open under Wine (drive Z: is /).
TEST(Probe, ReadsTestData)
{
    std::FILE* File = std::fopen(DALVORIN_TEST_DATA "/ini/marks-utf8-bom.ini", "rb");
    ASSERT_NE(File, nullptr);
    const int Bom[] = { std::fgetc(File), std::fgetc(File), std::fgetc(File) };
    std::fclose(File);
    EXPECT_EQ(Bom[0], 0xEF);
    EXPECT_EQ(Bom[1], 0xBB);
    EXPECT_EQ(Bom[2], 0xBF);
}
