// Joining, splitting and reading INI values from files: tables of cases, small fixture files
// for the reader (tests/data/ini), and files made on the spot for what cannot be committed.
// The reader's rules on bytes in memory are the core's (tests/core/tst_profile.cpp); here the
// core's decoding and case folding are also held to Qt's, which the files were always read with.
#include "StringR.h"
#include "TextCodec.h"
#include "core/Feasts.h"
#include "core/MonthView.h"
#include "core/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Builds the path of a committed reader fixture under the data folder fixed at build time. Nothing
// checks that the file exists, so the "missing file" row passes a path that is not there.
QString fixture(const QString& name)
{
    return QStringLiteral(DALVORIN_TEST_DATA "/ini/") + name;
}

// QVERIFY2 and QCOMPARE inside a void helper return only from the helper. The calling test goes on
// after a failed write, but the failure is still recorded, and the message names the path.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// QTest runs the private slots in declaration order, and each *_data slot supplies the rows for
// the slot of the same name without the suffix.
class TestStringR : public QObject
{
    Q_OBJECT

private slots:
    void joinPath_data();
    void joinPath();
    void splitString_data();
    void splitString();
    void splitStringKeepsAndSkips();
    void readIniValue_data();
    void readIniValue();
    void readIniValueCutsLongValues();
    void readIniValueUnusableFiles();
    void readIniValueUnreadableFile();
    void windows1251AllBytes();
    void decodesAsQtDecoders();
    void foldsCaseAsQt();
    void shippedMarksFile_data();
    void shippedMarksFile();
};

// Expectations are built from QDir::separator(), so the same rows hold on every platform. A
// separator is added only when the folder lacks one, and an empty folder still gets one: "" and
// "reddates.ini" give separator + "reddates.ini".
void TestStringR::joinPath_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");

    const QString sep = QDir::separator();
    const QString name = QStringLiteral("reddates.ini");
    QTest::newRow("folder without separator")
        << QStringLiteral("prog") << name << QStringLiteral("prog") + sep + name;
    QTest::newRow("folder with separator")
        << QStringLiteral("prog") + sep << name << QStringLiteral("prog") + sep + name;
    QTest::newRow("empty folder") << QString() << name << sep + name;
    QTest::newRow("blanks and Cyrillic kept") << QStringLiteral("Мои программы") + sep << name
                                              << QStringLiteral("Мои программы") + sep + name;
#ifdef Q_OS_WIN
    // On Windows a trailing forward slash already counts as the separator, so nothing is added.
    QTest::newRow("slash counts as separator")
        << QStringLiteral("C:/Prog/") << name << QStringLiteral("C:/Prog/reddates.ini");
#else
    // Elsewhere the backslash is an ordinary character, so a separator is still appended: "a\\"
    // becomes "a\\/reddates.ini".
    QTest::newRow("backslash is a plain character")
        << QStringLiteral("a\\") << name << QStringLiteral("a\\/reddates.ini");
#endif
}

void TestStringR::joinPath()
{
    QFETCH(QString, dir);
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QCOMPARE(JoinPath(dir, fileName), expected);
}

// These rows pin the split rules: a trailing delimiter adds no item, while leading and inner ones
// add empty items. For example, "1,,3," gives three items, "," gives one empty item rather than
// two, and blanks are not trimmed.
void TestStringR::splitString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("three days") << QStringLiteral("1,7,23")
                                << QStringList { u"1"_s, u"7"_s, u"23"_s };
    QTest::newRow("empty inside, none for trailing comma")
        << QStringLiteral("1,,3,") << QStringList { u"1"_s, u""_s, u"3"_s };
    QTest::newRow("leading comma") << QStringLiteral(",5") << QStringList { u""_s, u"5"_s };
    QTest::newRow("empty string is one empty item") << QString() << QStringList { u""_s };
    QTest::newRow("no delimiter") << QStringLiteral("12") << QStringList { u"12"_s };
    QTest::newRow("blank kept") << QStringLiteral("1, 7") << QStringList { u"1"_s, u" 7"_s };
    QTest::newRow("only a comma") << QStringLiteral(",") << QStringList { u""_s };
}

void TestStringR::splitString()
{
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    QStringList list;
    // The list is passed by pointer and items are appended to it, as splitStringKeepsAndSkips
    // shows.
    SplitString(text, u',', &list);
    QCOMPARE(list, items);
}

void TestStringR::splitStringKeepsAndSkips()
{
    // The list starts non-empty to show that the split appends after existing items instead of
    // replacing them.
    QStringList list { QStringLiteral("earlier") };
    SplitString(QStringLiteral("1,2"), u',', &list);
    QCOMPARE(list, (QStringList { u"earlier"_s, u"1"_s, u"2"_s }));
    // There is no output to check here; the case passes as long as a null list pointer causes no
    // crash.
    SplitString(QStringLiteral("1,2"), u',', nullptr); // must simply do nothing
}

// The three fixtures are read under one set of rules. Section and key match without regard to
// case, values are trimmed and lose one pair of quotes, and the first duplicate key wins. A second
// section of the same name is ignored, and an unclosed bracket still opens a section. A missing
// file, section or key all give the same empty string.
void TestStringR::readIniValue_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString cp = QStringLiteral("marks-cp1251.ini");
    const QString utf8 = QStringLiteral("marks-utf8.ini");
    const QString bom = QStringLiteral("marks-utf8-bom.ini");
    QTest::newRow("1251: section in lower case, blanks trimmed")
        << cp << u"Январь"_s << u"RedDates"_s << u"1,7"_s;
    QTest::newRow("1251: key in other case, double quotes")
        << cp << u"ЯНВАРЬ"_s << u"BlueDates"_s << u"25"_s;
    QTest::newRow("1251: single quotes") << cp << u"Январь"_s << u"LimeDates"_s << u"3,4"_s;
    QTest::newRow("1251: only one pair of quotes goes")
        << cp << u"Январь"_s << u"AquaDates"_s << u"\"twice\""_s;
    QTest::newRow("1251: line without equals sign")
        << cp << u"Январь"_s << u"FuchsiaDates"_s << u""_s;
    // The first of two equal keys in a section is the one returned.
    QTest::newRow("1251: first of duplicate keys") << cp << u"Май"_s << u"RedDates"_s << u"1,2,9"_s;
    QTest::newRow("1251: later key") << cp << u"май"_s << u"FuchsiaDates"_s << u"9"_s;
    // Only the first "Май" section is searched, so a key that appears only in the repeated section
    // is not found.
    QTest::newRow("1251: second section of same name unread")
        << cp << u"Май"_s << u"BlueDates"_s << u""_s;
    QTest::newRow("1251: blanks inside brackets") << cp << u"Июнь"_s << u"BlueDates"_s << u"12"_s;
    QTest::newRow("1251: unclosed bracket starts a section")
        << cp << u"Февраль"_s << u"RedDates"_s << u"14"_s;
    QTest::newRow("1251: missing section") << cp << u"Август"_s << u"RedDates"_s << u""_s;
    QTest::newRow("1251: missing key") << cp << u"Январь"_s << u"OrangeDates"_s << u""_s;
    // An empty section name does not reach lines that come before the first header.
    QTest::newRow("1251: key before any section") << cp << u""_s << u"RedDates"_s << u""_s;
    QTest::newRow("utf-8") << utf8 << u"январь"_s << u"RedDates"_s << u"1,7"_s;
    QTest::newRow("utf-8: upper-case section") << utf8 << u"Декабрь"_s << u"BlueDates"_s << u"31"_s;
    QTest::newRow("utf-8 with mark, CR line ends") << bom << u"Март"_s << u"LimeDates"_s << u"8"_s;
    QTest::newRow("utf-8 with mark, lower case") << bom << u"Апрель"_s << u"AquaDates"_s << u"12"_s;
    QTest::newRow("missing file") << u"no-such-file.ini"_s << u"Январь"_s << u"RedDates"_s << u""_s;
}

void TestStringR::readIniValue()
{
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(ReadIniValue(fixture(file), section, key), expected);
}

// The value written is 2000 digits long, and the reader hands back only the first 1023 of them.
void TestStringR::readIniValueCutsLongValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.ini"));
    const QByteArray digits(2000, '7');
    writeFile(path, QByteArray("[Long]\r\nKey=") + digits + "\r\n");
    QCOMPARE(
        ReadIniValue(path, QStringLiteral("Long"), QStringLiteral("Key")), QString(1023, u'7'));
}

void TestStringR::readIniValueUnusableFiles()
{
    QTemporaryDir dir;
    const QString section = QStringLiteral("Январь");
    const QString key = QStringLiteral("RedDates");

    const QString folder = dir.filePath(QStringLiteral("reddates.ini"));
    QVERIFY(QDir().mkdir(folder));
    // A folder standing where the file should be reads as an empty value, not as an error.
    QCOMPARE(ReadIniValue(folder, section, key), QString());

    // Binary junk around a real section: the section still reads; NUL bytes are just bytes.
    // Junk is never valid UTF-8, so the file reads as Windows-1251.
    const QByteArray january1251 = "[\xDF\xED\xE2\xE0\xF0\xFC]\nRedDates=3\n";
    // Sixty-four KiB of junk is filled from a fixed seed, so every run writes the same bytes.
    // fillRange writes size/4 words, which covers the whole buffer because 65536 is divisible by
    // 4.
    QByteArray junk(64 * 1024, '\0');
    QRandomGenerator random(1251);
    random.fillRange(reinterpret_cast<quint32*>(junk.data()), junk.size() / 4);
    const QString small = dir.filePath(QStringLiteral("junk.ini"));
    // The newline before the section puts its header at the start of a line, after the first junk
    // block.
    writeFile(small, junk + "\n" + january1251 + junk);
    QCOMPARE(ReadIniValue(small, section, key), QStringLiteral("3"));

    // A file far beyond any marks file is not read at all, even though it holds the key.
    QByteArray huge = january1251;
    // The section sits at the very start, and the file grows in 64 KiB blocks until it reaches at
    // least 5 MiB. An empty result therefore shows that the size check comes before any parsing.
    while (huge.size() < 5 * 1024 * 1024)
        huge += junk;
    const QString big = dir.filePath(QStringLiteral("huge.ini"));
    writeFile(big, huge);
    QCOMPARE(ReadIniValue(big, section, key), QString());

#ifdef Q_OS_UNIX
    // A pipe with no writer would block an open or a read forever, and a device never ends.
    const QString pipe = dir.filePath(QStringLiteral("pipe.ini"));
    // No writer ever opens this fifo, so a reader that blocked on it would hang the test instead
    // of returning empty.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(ReadIniValue(pipe, section, key), QString());
    // /dev/zero never reaches an end, so an empty result shows the reader stops rather than
    // reading forever.
    QCOMPARE(ReadIniValue(QStringLiteral("/dev/zero"), section, key), QString());
#endif
}

void TestStringR::readIniValueUnreadableFile()
{
#ifndef Q_OS_UNIX
    QSKIP("file permissions are checked on Unix only");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reddates.ini"));
    writeFile(path, "[Май]\nRedDates=9\n");
    // Every permission bit is cleared, so the owner cannot read the file either.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    // Others get read and enter rights on the folder, so the unprivileged child below can reach
    // the file itself. The return value is not checked.
    QFile::setPermissions(dir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther);

    // Without root the open fails outright, and the reader must return an empty value.
    if (geteuid() != 0) {
        QCOMPARE(ReadIniValue(path, QStringLiteral("Май"), QStringLiteral("RedDates")), QString());
        return;
    }
    // Root reads any file, so the read runs in a child that has given up root.
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        QSKIP("running as root and there is no user 'nobody' to read as");
    // The privileges are dropped in a forked child, so the test process itself keeps root. The
    // exit codes mean: 2 for failing to drop root, 3 for not seeing the file, 1 for a value that
    // was read, and 0 for the expected empty result.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    // The group is set before the user, because once setuid drops root the process may no longer
    // change its group. _exit skips atexit handlers and stdio flushing inherited from the parent.
    if (child == 0) {
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
            _exit(2);
        if (!QFileInfo(path).isFile())
            _exit(3); // the test must reach the read itself, not stop at the folder
        const QString value = ReadIniValue(path, QStringLiteral("Май"), QStringLiteral("RedDates"));
        _exit(value.isEmpty() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
#endif
}

void TestStringR::windows1251AllBytes()
{
    // All 256 byte values are decoded. A length of 256 and an exact round trip mean each byte maps
    // to one distinct character and back again.
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = platform::fromWindows1251(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(platform::toWindows1251(text), all);
    // Qt's own converter, where this build has one, reads every byte the same way.
    QStringDecoder qt("windows-1251");
    if (qt.isValid())
        QCOMPARE(text, qt.decode(all));
    QCOMPARE(text.mid(0xC0, 3), QStringLiteral("АБВ"));
    // Encoding a character that the code page lacks must throw std::runtime_error rather than
    // substitute a byte.
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error, platform::toWindows1251(QStringLiteral("Январь ✓")));
}

// The marks file has always been decoded by Qt's converters; the core's decoding must read
// every byte string as they do, broken ones above all: a mixture of bytes that start, continue
// and break UTF-8 sequences and UTF-16 surrogates. Qt keeps a UTF-16 surrogate without its
// partner, which UTF-8 text cannot hold; the core reads it as U+FFFD, one code unit for one.
void TestStringR::decodesAsQtDecoders()
{
    using Kind = platform::TextFileEncoding::Kind;
    // ConvertInitialBom keeps a leading byte-order mark in Qt's output as a character, so the core
    // must keep it too for the strings to match.
    const auto keepMark = QStringConverter::Flag::ConvertInitialBom;
    const auto qtDecode = [&](QByteArrayView bytes, Kind kind) -> QString {
        QString text;
        switch (kind) {
        case Kind::Utf8:
            return QStringDecoder(QStringConverter::Utf8, keepMark).decode(bytes);
        case Kind::Utf8AfterMark:
            return QStringDecoder(
                QStringConverter::Utf8, keepMark | QStringConverter::Flag::Stateless)
                .decode(bytes);
        case Kind::Utf16LE:
            text = QStringDecoder(QStringConverter::Utf16LE, keepMark).decode(bytes);
            break;
        case Kind::Utf16BE:
            text = QStringDecoder(QStringConverter::Utf16BE, keepMark).decode(bytes);
            break;
        case Kind::Windows1251:
            return QString();
        }
        // The loop steps over valid surrogate pairs and replaces each lone surrogate with U+FFFD
        // in place, so the length is unchanged. A high surrogate as the last unit becomes U+FFFD.
        // Only the UTF-16 cases reach this loop.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                text[i] = QChar::ReplacementCharacter;
        }
        return text;
    };
    const char alphabet[]
        = "a\0\x7F\x80\x8F\x9F\xBF\xC0\xC2\xDF\xE0\xE2\xED\xEF\xF0\xF4\xF5\xFF\xD8\xDC\xFE\xBB";
    // With a fixed seed, 20000 inputs of 0 to 12 bytes are drawn the same way on every run.
    QRandomGenerator random(1251);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        const int size = random.bounded(13);
        for (int i = 0; i < size; ++i)
            bytes.append(alphabet[random.bounded(int(sizeof alphabet) - 1)]);
        for (const Kind kind : { Kind::Utf8, Kind::Utf8AfterMark, Kind::Utf16LE, Kind::Utf16BE }) {
            const QString core = platform::decodeText(bytes, kind);
            const QString qt = qtDecode(bytes, kind);
            QVERIFY2(core == qt,
                qPrintable(QStringLiteral("bytes %1 as kind %2: %3 where Qt reads %4")
                               .arg(QString::fromLatin1(bytes.toHex(' ')))
                               .arg(int(kind))
                               .arg(QString::fromLatin1(core.toUtf8().toHex(' ')),
                                   QString::fromLatin1(qt.toUtf8().toHex(' ')))));
        }
        // The decode must run before hasError() reports anything; its result is not otherwise
        // needed.
        QStringDecoder utf8(QStringDecoder::Utf8);
        [[maybe_unused]] const QString decoded = utf8.decode(bytes);
        // Detection is checked only for inputs that have a high-bit byte and none of the three
        // listed leading marks. For those, it must choose UTF-8 exactly when Qt's decoder finds no
        // error, and Windows-1251 otherwise.
        const bool nonAscii
            = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c & 0x80; });
        if (nonAscii && !bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE")
            && !bytes.startsWith("\xFE\xFF"))
            QCOMPARE(platform::detectTextFile(bytes).kind,
                utf8.hasError() ? Kind::Windows1251 : Kind::Utf8);
    }
}

// Section and key names have always matched as QString::compare without regard to case does:
// by Qt's simple case folding. The core's own table must fold every character as Qt does.
void TestStringR::foldsCaseAsQt()
{
    // Every code point from 0 to 0x10FFFF is checked, surrogates included. QFAIL stops at the
    // first mismatch, so the message names only the lowest failing code point.
    for (char32_t c = 0; c <= QChar::LastValidCodePoint; ++c) {
        if (core::FoldCase(c) != QChar::toCaseFolded(c))
            QFAIL(qPrintable(QStringLiteral("U+%1 folds to U+%2, Qt folds it to U+%3")
                                 .arg(uint(c), 4, 16, QChar(u'0'))
                                 .arg(uint(core::FoldCase(c)), 4, 16, QChar(u'0'))
                                 .arg(uint(QChar::toCaseFolded(c)), 4, 16, QChar(u'0'))));
    }
    // Names compare by folded characters, so Cyrillic words in different cases match.
    QVERIFY(platform::sameProfileName(u"Январь", u"яНВАРЬ"));
    // Simple folding maps one code point to one, so a one-character name never equals a
    // two-character name.
    QVERIFY(!platform::sameProfileName(u"\u212A", u"kk"));
}

// The marks file installed for everyone, read as the window reads it, in UTF-8 as it is
// shipped: the public holidays of Russia in red by the new style, Pascha and the twelve great
// feasts in blue, the fixed ones by the old style; shown here in the new style of 2025, when
// Pascha is on 20 April.
void TestStringR::shippedMarksFile_data()
{
    // Each row holds the comma-joined red and blue days and the "day name" entries joined by '|'
    // in day order. July has no row, and the October row expects nothing at all.
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("redDates");
    QTest::addColumn<QString>("blueDates");
    QTest::addColumn<QString>("names");
    QTest::newRow("New Year holidays, Christmas, Theophany")
        << 1 << u"1,2,3,4,5,6,8"_s << u"7,19"_s
        << u"1 Новый год|2 Новогодние каникулы|3 Новогодние каникулы|4 Новогодние каникулы|"
           u"5 Новогодние каникулы|6 Новогодние каникулы|7 Рождество Христово|"
           u"8 Новогодние каникулы|19 Крещение Господне"_s;
    QTest::newRow("Defender of the Fatherland Day, the Meeting of the Lord")
        << 2 << u"23"_s << u"15"_s << u"15 Сретение Господне|23 День защитника Отечества"_s;
    QTest::newRow("Women's Day") << 3 << u"8"_s << u""_s << u"8 Международный женский день"_s;
    QTest::newRow("Annunciation, Palm Sunday, Pascha")
        << 4 << u""_s << u"7,13,20"_s
        << u"7 Благовещение Пресвятой Богородицы|13 Вход Господень в Иерусалим|20 Пасха"_s;
    QTest::newRow("Labour Day, Victory Day, Ascension")
        << 5 << u"1,9"_s << u"29"_s
        << u"1 Праздник Весны и Труда|9 День Победы|29 Вознесение Господне"_s;
    QTest::newRow("Trinity, Russia Day")
        << 6 << u"12"_s << u"8"_s << u"8 День Святой Троицы|12 День России"_s;
    QTest::newRow("Transfiguration, Dormition")
        << 8 << u""_s << u"19,28"_s
        << u"19 Преображение Господне|28 Успение Пресвятой Богородицы"_s;
    QTest::newRow("Nativity of the Theotokos, Exaltation of the Cross")
        << 9 << u""_s << u"21,27"_s
        << u"21 Рождество Пресвятой Богородицы|27 Воздвижение Креста Господня"_s;
    QTest::newRow("nothing in October") << 10 << u""_s << u""_s << u""_s;
    QTest::newRow("Unity Day") << 11 << u"4"_s << u""_s << u"4 День народного единства"_s;
    QTest::newRow("Presentation of the Theotokos")
        << 12 << u""_s << u"4"_s << u"4 Введение во храм Пресвятой Богородицы"_s;
}

void TestStringR::shippedMarksFile()
{
    QFETCH(int, month);
    QFETCH(QString, redDates);
    QFETCH(QString, blueDates);
    QFETCH(QString, names);
    // Before the marks are read, the installed file must decode as UTF-8 without error and hold
    // the [Пасха] section.
    const QString path = QStringLiteral(DALVORIN_SHIPPED_DATA "/reddates.ini");
    QFile raw(path);
    QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(path));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(raw.readAll());
    QVERIFY(!utf8.hasError());
    QVERIFY(text.contains(u"[Пасха]"_s));

    // The file goes through the same reader the window uses, then through the core's month-mark
    // reader for the new style of 2025.
    const core::MarkedMonth read = core::ReadMonthMarks(
        ReadIniFile(path).coreProfile(), calendar::TReckoning::Gregorian, 2025, month);
    QStringList red, blue, named, other;
    // Days are walked to 31 in every month. Any mark other than red or blue lands in "other",
    // which must stay empty, so the file may use only those two colours.
    for (int day = 1; day <= 31; ++day) {
        const core::DayMark mark = read.Marks[static_cast<std::size_t>(day)];
        QStringList& list = mark == core::DayMark::Red ? red
            : mark == core::DayMark::Blue              ? blue
                                                       : other;
        if (mark != core::DayMark::None)
            list << QString::number(day);
    }
    // The names as the window says them: each once.
    const core::MonthView view
        = core::MakeMonthView(calendar::TReckoning::Gregorian, 2025, month, read, std::nullopt);
    // Names are walked only over the month's real days. A day may carry several names, and each
    // one is added with its day number in front.
    for (int day = 1; day <= view.DaysCount; ++day) {
        for (const std::string_view name : core::DayNames(view, day))
            named << QString::number(day) + u' ' + QString::fromUtf8(name.data(), name.size());
    }
    QCOMPARE(red.join(u','), redDates);
    QCOMPARE(blue.join(u','), blueDates);
    QCOMPARE(other, QStringList());
    QCOMPARE(named.join(u'|'), names);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests open no windows.
QTEST_GUILESS_MAIN(TestStringR)
#include "tst_stringr.moc"
