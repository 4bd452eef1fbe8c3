// Any bytes may sit in reddates.ini: users edit it by hand, in any editor and encoding. The
// window reads every colour key of the shown month from it at each redraw, so whatever the
// bytes, the answers must stay within what the drawing code relies on. This target stops at
// the first answer that does not.
#include "StringR.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

const QString kMonths[] = {
    QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
    QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"),
    QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"),
    QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь"),
};

const QString kKeys[] = {
    QStringLiteral("RedDates"), QStringLiteral("BlueDates"), QStringLiteral("LimeDates"),
    QStringLiteral("AquaDates"), QStringLiteral("FuchsiaDates"),
};

constexpr std::size_t kMonthCount = std::size(kMonths);
constexpr std::size_t kKeyCount = std::size(kKeys);

// One folder for the whole run: creating one per input would cost more than the reads. It is
// removed when libFuzzer ends normally and left behind after a crash.
std::unique_ptr<QTemporaryDir> scratchDir;
QString scratchFile;

[[noreturn]] void fail(const char* what, const QString& section, const QString& key,
    const QString& value)
{
    std::fprintf(stderr,
        "fuzz_marks: %s\n  section [%s], key %s\n  value (%lld UTF-16 units): \"%s\"\n", what,
        qUtf8Printable(section), qUtf8Printable(key), static_cast<long long>(value.size()),
        qUtf8Printable(value));
    std::abort();
}

[[noreturn]] void failSetup(const char* what)
{
    std::fprintf(stderr, "fuzz_marks: %s\n", what);
    std::abort();
}

// What the drawing code assumes of a value before it turns its items into day numbers.
void checkValue(const QString& section, const QString& key, const QString& value)
{
    if (value.size() > platform::ProfileFile::MaxValueLength)
        fail("value longer than the reader's limit", section, key, value);
    // Lines end at CR or LF, so a value that holds one was read across a line end.
    if (value.contains(u'\n') || value.contains(u'\r'))
        fail("value holds a line end", section, key, value);

    QStringList items;
    SplitString(value, u',', &items);
    // Even an empty value is one (empty) item; a redraw counts on at least one.
    if (items.isEmpty())
        fail("SplitString gave no items", section, key, value);
    for (const QString& item : items) {
        if (item.contains(u','))
            fail("an item of SplitString holds the delimiter", section, key, value);
    }
    // Empty items are kept and only a trailing delimiter gives none, so joining the items
    // back restores the value less that one trailing delimiter.
    const QStringView expected =
        value.endsWith(u',') ? QStringView(value).chopped(1) : QStringView(value);
    if (items.join(u',') != expected)
        fail("SplitString items do not join back to the value", section, key, value);
}

bool writeScratch(QByteArrayView bytes)
{
    QFile file(scratchFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes.data(), bytes.size()) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Qt's file, codec and temporary-folder classes need no QCoreApplication.
    scratchDir = std::make_unique<QTemporaryDir>(
        QDir::tempPath() + QStringLiteral("/dalvorin-fuzz-XXXXXX"));
    if (!scratchDir->isValid())
        failSetup("cannot create a temporary folder for the scratch marks file");
    scratchFile = scratchDir->filePath(QStringLiteral("reddates.ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const TIniFile inMemory = TIniFile::fromBytes(bytes);

    // A scratch file that cannot be written says nothing about the reader, but going on
    // would silently stop covering the file path.
    if (!writeScratch(bytes))
        failSetup("cannot write the scratch marks file");
    const TIniFile fromFile = ReadIniFile(scratchFile);

    // Every lookup scans the whole text, and under the sanitizers that dominates the time per
    // input; so the checks that ask again are made for one month per input (all its keys) and
    // the one-off file read, which opens the file each time, for one key of it. The choice
    // follows the bytes, with a fixed seed, so that a failure reproduces from its input alone
    // and a corpus spreads the checks over every month and key.
    const std::size_t pick = qHash(bytes, 0);
    const std::size_t askedAgain = pick % kMonthCount;
    const std::size_t oneOffKey = pick / kMonthCount % kKeyCount;

    for (std::size_t m = 0; m < kMonthCount; ++m) {
        const QString& section = kMonths[m];
        for (std::size_t k = 0; k < kKeyCount; ++k) {
            const QString& key = kKeys[k];
            const QString value = ReadIniValue(inMemory, section, key);
            checkValue(section, key, value);
            if (ReadIniValue(fromFile, section, key) != value)
                fail("the file read whole answers other than the same bytes in memory", section,
                    key, value);
            if (m != askedAgain)
                continue;
            if (ReadIniValue(inMemory, section, key) != value)
                fail("asking twice gave another answer", section, key, value);
            // Names match without regard to case, so the lower-case name is the same section,
            // found at the same first occurrence.
            if (ReadIniValue(inMemory, section.toLower(), key) != value)
                fail("the lower-case section name gave another answer", section, key, value);
            if (k == oneOffKey && ReadIniValue(scratchFile, section, key) != value)
                fail("the one-off file read answers other than the bytes in memory", section,
                    key, value);
        }
    }
    return 0;
}
