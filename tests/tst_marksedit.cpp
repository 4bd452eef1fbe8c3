// Marking a day in the bytes of a marks file. Each fixture case in tests/data/marks-edit is a
// small file <case>.ini and, written out by hand, the exact file <case>.expected.ini that one
// change must give; the limits and the changes that are no change use inline files.
#include "MarksEdit.h"

#include <QFile>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using Status = TMarksEdit::Status;

namespace {

// Joins a name to the marks-edit fixture folder; DALVORIN_TEST_DATA is pasted beside a string
// literal, so it must expand to a string literal too.
QString fixture(const QString& name)
{
    return QStringLiteral(DALVORIN_TEST_DATA "/marks-edit/") + name;
}

// A file that cannot be opened reads as empty bytes, so a missing fixture would look like an empty
// file; fixtures() checks that both files exist before it reads them.
QByteArray readFixture(const QString& name)
{
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Bytes as a reader of a failure wants them: line ends and every byte outside printable ASCII
// shown escaped, a line break after each LF, and huge files cut short.
QByteArray escaped(const QByteArray& bytes)
{
    // Each side of a failure message shows at most this many bytes.
    constexpr qsizetype shown = 2000;
    QByteArray out;
    // first() needs a count no larger than the array, and std::min keeps it there for files
    // shorter than the limit.
    for (const char c : bytes.first(std::min(bytes.size(), shown))) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n\n";
        else if (c == '\\')
            out += "\\\\";
        else if (byte >= 0x20 && byte < 0x7F)
            out += c;
        else
            out += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    if (bytes.size() > shown)
        out += "... (" + QByteArray::number(bytes.size()) + " bytes)";
    return out;
}

// Reports the offset of the first differing byte, or the shorter length when one array starts the
// other: "ab" against "abc" reports offset 2.
void compareBytes(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return;
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const QByteArray message = "bytes differ from offset " + QByteArray::number(at)
        + "\n--- actual:\n" + escaped(actual) + "\n--- expected:\n" + escaped(expected);
    // QFAIL returns only from this helper, so each test calls it last and nothing runs after a
    // failure.
    QFAIL(message.constData());
}

} // namespace

// Two data-driven tests: fixture files that must change, and inline files that check each status
// of MarkDay.
class TestMarksEdit : public QObject
{
    Q_OBJECT

private slots:
    void fixtures_data();
    void fixtures();
    void statuses_data();
    void statuses();
};

void TestMarksEdit::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("day");
    QTest::addColumn<TDayMark>("mark");

    // The fixture stem is both the row name and the file column, so a failing row names the
    // fixture to open.
    const auto add = [](const char* file, const QString& section, int day, TDayMark mark) {
        QTest::newRow(file) << QString::fromLatin1(file) << section << day << mark;
    };
    // Encodings and line ends.
    add("cp1251-crlf-move-blue-to-red", u"Январь"_s, 3, TDayMark::Red);
    add("cp1251-crlf-missing-section-appended", u"Август"_s, 15, TDayMark::Fuchsia);
    add("utf8-lf-comments-kept-move-red-to-lime", u"Март"_s, 8, TDayMark::Lime);
    add("utf8-bom-crlf-unmark", u"Май"_s, 9, TDayMark::None);
    add("utf16le-bom-move-to-blue", u"Июнь"_s, 12, TDayMark::Blue);
    add("utf16le-bom-missing-key-added", u"Октябрь"_s, 5, TDayMark::Lime);
    add("utf16be-bom-lf-missing-section-appended", u"Сентябрь"_s, 1, TDayMark::Aqua);
    add("cr-only-missing-section-appended", u"Декабрь"_s, 31, TDayMark::Red);
    add("cr-only-add-to-list", u"Ноябрь"_s, 8, TDayMark::Blue);
    add("mixed-line-ends-new-key-ends-as-its-neighbour", u"Май"_s, 2, TDayMark::Blue);
    add("lone-cr-last-line-new-section-ends-in-cr", u"Июнь"_s, 5, TDayMark::Red);
    add("utf8-cut-short-character-stays-last", u"Май"_s, 5, TDayMark::Red);
    add("empty-file", u"Январь"_s, 1, TDayMark::Red);
    add("ascii-file-gains-utf8-section", u"Январь"_s, 1, TDayMark::Red);
    // Which line is the key, by the reader's rules.
    add("duplicate-section-first-changes", u"Январь"_s, 5, TDayMark::Red);
    add("duplicate-section-key-only-in-second", u"Январь"_s, 5, TDayMark::Red);
    add("duplicate-key-first-changes", u"Май"_s, 3, TDayMark::None);
    add("comment-and-key-before-section-are-not-the-key", u"Май"_s, 5, TDayMark::Red);
    add("blanks-and-letter-case-in-names", u"Январь"_s, 2, TDayMark::Red);
    add("section-header-without-bracket", u"Май"_s, 2, TDayMark::Red);
    add("bare-key-gets-equals-before-blanks", u"Май"_s, 4, TDayMark::Red);
    // Quotes.
    add("quoted-value-keeps-quotes", u"Май"_s, 3, TDayMark::Red);
    add("single-quoted-value-keeps-quotes", u"Май"_s, 2, TDayMark::Blue);
    add("quoted-empty-value-becomes-day", u"Май"_s, 3, TDayMark::Red);
    add("remove-leaving-leading-blank-gets-quotes", u"Май"_s, 5, TDayMark::None);
    // Where new lines go, and the end of the file.
    add("missing-section-after-blank-last-line", u"Июнь"_s, 1, TDayMark::Red);
    add("no-final-line-end-last-line-changed", u"Май"_s, 2, TDayMark::Red);
    add("no-final-line-end-missing-key-added", u"Май"_s, 2, TDayMark::Blue);
    add("no-final-line-end-missing-section-appended", u"Июнь"_s, 3, TDayMark::Red);
    add("ctrl-z-last-line-stays-last", u"Июнь"_s, 3, TDayMark::Red);
    // The items of a list.
    add("items-naming-no-day-stay-on-remove", u"Май"_s, 7, TDayMark::None);
    add("padded-item-is-not-the-day", u"Май"_s, 1, TDayMark::Red);
    add("day-listed-twice-removed-everywhere", u"Май"_s, 4, TDayMark::Red);
    add("trailing-comma-day-follows", u"Май"_s, 2, TDayMark::Red);
    add("empty-value-becomes-day", u"Май"_s, 3, TDayMark::Red);
}

void TestMarksEdit::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(int, day);
    QFETCH(TDayMark, mark);

    QVERIFY2(QFile::exists(fixture(file + u".ini"_s)), qPrintable(fixture(file + u".ini"_s)));
    const QString expectedName = file + u".expected.ini"_s;
    QVERIFY2(QFile::exists(fixture(expectedName)), qPrintable(fixture(expectedName)));

    // MarkDay gets the raw bytes of the file, not decoded text, so encodings and line ends reach
    // it as they are on disk.
    const TMarksEdit edit = MarkDay(readFixture(file + u".ini"_s), section, day, mark);
    // Every fixture row expects Changed, so each case pairs with an expected file that differs
    // from its input.
    QCOMPARE(edit.status, Status::Changed);
    compareBytes(edit.bytes, readFixture(expectedName));
}

// A column that does not apply to a row stays empty, and statuses() compares it anyway, so rows
// other than Changed also check that no bytes come back.
void TestMarksEdit::statuses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("day");
    QTest::addColumn<TDayMark>("mark");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("key"); // ListTooLong only
    QTest::addColumn<QByteArray>("expected"); // Changed only

    const QByteArray may = "[Май]\n";
    QTest::newRow("day-already-in-chosen-key")
        << may + "RedDates=1,2\nBlueDates=3\n"
        << u"Май"_s << 2 << TDayMark::Red << Status::Unchanged << QString() << QByteArray();
    // The lower-case section name and the padded, quoted value check that both are matched by the
    // reader's rules.
    QTest::newRow("day-already-in-quoted-padded-key")
        << may + "RedDates = \"1,2\" \n"
        << u"май"_s << 2 << TDayMark::Red << Status::Unchanged << QString() << QByteArray();
    // "15" and "51" contain the digit 5 but are not the day, so nothing is removed.
    QTest::newRow("remove-day-no-key-lists")
        << may + "RedDates=1,15\nBlueDates=51\n"
        << u"Май"_s << 5 << TDayMark::None << Status::Unchanged << QString() << QByteArray();
    // Only the first of two equal keys counts, so the 5 in the second one is left alone.
    QTest::newRow("remove-day-only-in-shadowed-duplicate-key")
        << may + "RedDates=1\nRedDates=5\n"
        << u"Май"_s << 5 << TDayMark::None << Status::Unchanged << QString() << QByteArray();
    QTest::newRow("remove-from-missing-section")
        << may + "RedDates=5\n"
        << u"Июнь"_s << 5 << TDayMark::None << Status::Unchanged << QString() << QByteArray();
    QTest::newRow("remove-from-empty-file") << QByteArray() << u"Май"_s << 5 << TDayMark::None
                                            << Status::Unchanged << QString() << QByteArray();

    // The reader reads 1023 characters of a value: a list may grow to that and no further.
    const QByteArray list1021 = "1," + QByteArray("1,").repeated(509) + "1";
    // Two bytes, then 509 times two more, then one byte gives 1021; appending ",2" reaches exactly
    // 1023.
    QCOMPARE(list1021.size(), 1021);
    QTest::newRow("list-grows-to-1023") << may + "RedDates=" + list1021 + "\n"
                                        << u"Май"_s << 2 << TDayMark::Red << Status::Changed
                                        << QString() << may + "RedDates=" + list1021 + ",2\n";
    // At 1023 characters, appending ",2" would give 1025, so the row expects ListTooLong and the
    // key that would grow.
    const QByteArray list1023 = list1021 + ",1";
    QTest::newRow("list-of-1023-gains-day")
        << may + "RedDates=" + list1023 + "\n"
        << u"Май"_s << 2 << TDayMark::Red << Status::ListTooLong << u"RedDates"_s << QByteArray();
    // Removing 3 would bring the part past the cut into view.
    const QByteArray longList = "3," + QByteArray("1,").repeated(520) + "1";
    // The list has 2 + 1040 + 1 = 1043 characters and already holds 3 as blue. Marking the day red
    // must take it out of BlueDates, so that key is reported rather than RedDates.
    QTest::newRow("list-past-cut-must-lose-day")
        << may + "BlueDates=" + longList + "\n"
        << u"Май"_s << 3 << TDayMark::Red << Status::ListTooLong << u"BlueDates"_s << QByteArray();

    // The reader reads no file above 1 MiB.
    const auto padded = [](const QByteArray& head, qsizetype size) {
        // The result is exactly size bytes: the head, a semicolon, size - head - 2 filler bytes
        // and an LF. The head must therefore be at most size - 2 bytes.
        return head + ';' + QByteArray(size - head.size() - 2, 'x') + '\n';
    };
    const qsizetype maxSize = 1024 * 1024;
    // Adding ",2" grows the file by two bytes to exactly 1 MiB. The expected file keeps the same
    // filler length, because both its head and its size are two bytes larger.
    QTest::newRow("file-grows-to-1-mib")
        << padded(may + "RedDates=1\n", maxSize - 2) << u"Май"_s << 2 << TDayMark::Red
        << Status::Changed << QString() << padded(may + "RedDates=1,2\n", maxSize);
    // Starting at 1 MiB, the same two bytes would pass the limit.
    QTest::newRow("file-of-1-mib-gains-day")
        << padded(may + "RedDates=1\n", maxSize) << u"Май"_s << 2 << TDayMark::Red
        << Status::FileTooBig << QString() << QByteArray();
}

void TestMarksEdit::statuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(int, day);
    QFETCH(TDayMark, mark);
    QFETCH(Status, status);
    QFETCH(QString, key);
    QFETCH(QByteArray, expected);

    const TMarksEdit edit = MarkDay(file, section, day, mark);
    QCOMPARE(edit.status, status);
    // The key must be empty in every row except the ListTooLong rows, so a status that names a key
    // when none is wanted fails here.
    QCOMPARE(edit.key, key);
    compareBytes(edit.bytes, expected);
}

// The test runs without a GUI application. The class is declared in this .cpp file, so its moc
// output is included here.
QTEST_GUILESS_MAIN(TestMarksEdit)
#include "tst_marksedit.moc"
