// Every stored marks file, edited in every month for a handful of days in every colour, one
// edit at a time and in chains that go on editing what the edits made; each result is held to
// the property in MarksEditProperty.h. The last test shows that the property does catch the
// faults it is there for.
#include "MarksEditProperty.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using marksproperty::AllMarks;
using marksproperty::checkMarkDay;
using marksproperty::Months;

namespace {

// The days every month is edited on: the first, one inside, the last ones, and a day the
// section already lists, so that every colour meets a day that is there as well as one that
// is not.
std::vector<int> daysFor(const QByteArray& file, const QString& section)
{
    std::vector<int> days { 1, 7, 25, 31 };
    const platform::ProfileFile profile = platform::ProfileFile::fromBytes(file);
    for (const QString& key : MarkKeys) {
        QStringList items;
        SplitString(profile.value(section, key), u',', &items);
        for (const QString& item : items) {
            bool ok = false;
            const int day = item.toInt(&ok);
            if (ok && day >= 1 && day <= 31 && item == QString::number(day)) {
                if (std::find(days.begin(), days.end(), day) == days.end())
                    days.push_back(day);
                return days;
            }
        }
    }
    return days;
}

QByteArray cp1251(const QString& text)
{
    return platform::toWindows1251(text);
}

} // namespace

class TestMarksProperty : public QObject
{
    Q_OBJECT

private slots:
    void files_data();
    void everyEdit_data() { files_data(); }
    void everyEdit();
    void chains_data() { files_data(); }
    void chains();
    void propertyCatches_data();
    void propertyCatches();
};

void TestMarksProperty::files_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const QString& folder : { u"marks-corpus"_s, u"ini"_s }) {
        const QDir dir(QStringLiteral(DALVORIN_TEST_DATA "/") + folder);
        const QStringList names = dir.entryList(QDir::Files, QDir::Name);
        QVERIFY2(!names.isEmpty(), qPrintable(dir.path()));
        for (const QString& name : names) {
            QFile f(dir.filePath(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            QTest::newRow(qPrintable(folder + u'/' + name)) << f.readAll();
        }
    }
    // What the stored files do not show: nothing at all, ASCII only (new text goes in UTF-8)
    // without a final line end, and a last line of a DOS editor's Ctrl-Z, which stays last.
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("ASCII, LF, no final line end")
        << QByteArray("; marks\n[Other]\nRedDates=1\n\n; end");
    QTest::newRow("Ctrl-Z last line") << cp1251(u"[Май]\r\nBlueDates=7\r\n\x1A"_s);
    // Taking 7 off must take both of its items, and leaves lists with blanks at an end,
    // which only quotes keep.
    QTest::newRow("repeats, blanks by commas")
        << cp1251(u"[Май]\r\nRedDates=7, 1,7\r\nBlueDates=1 ,7\r\n"_s);
    // Text added right after a lone CR, or ending in a CR right before a lone LF, must not
    // join them into one CR LF; and UTF-8 cut short inside its last character still reads,
    // so it must still take an edit.
    QTest::newRow("LF file, last line ends in CR") << QByteArray("; marks\nRedDates=1\r");
    QTest::newRow("CR file, then a blank line in LF") << u"[Май]\rRedDates=1\n\n"_s.toUtf8();
    QTest::newRow("UTF-8 cut inside its last character")
        << u"[Май]\nRedDates=1\n; Примечание"_s.toUtf8().chopped(1);
}

void TestMarksProperty::everyEdit()
{
    QFETCH(QByteArray, file);
    QStringList failures;
    for (const QString& section : Months) {
        for (const int day : daysFor(file, section)) {
            for (const TDayMark mark : AllMarks) {
                const QString failure = checkMarkDay(file, section, day, mark);
                if (!failure.isEmpty())
                    failures += failure;
            }
        }
    }
    QVERIFY2(failures.isEmpty(),
        qPrintable(QStringLiteral("%1 edits fail; the first: %2")
                       .arg(failures.size())
                       .arg(failures.value(0))));
}

// One chain through the whole file: in each month each day is marked, marked again in another
// colour and in the same one, and unmarked twice, so that later edits work on lines, keys and
// sections that earlier ones wrote.
void TestMarksProperty::chains()
{
    QFETCH(QByteArray, file);
    QByteArray current = file;
    for (const QString& section : Months) {
        for (const int day : daysFor(file, section)) {
            const auto first = static_cast<TDayMark>(day % 5);
            const auto second = static_cast<TDayMark>((day + 2) % 5);
            for (const TDayMark mark : { first, second, second, TDayMark::None, TDayMark::None }) {
                QByteArray next;
                const QString failure = checkMarkDay(current, section, day, mark, &next);
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
                current = next;
            }
        }
    }
}

// Answers of MarkDay that break the promise in one way each, for a file that MarkDay would
// change into "; note\r\n[Май]\r\nRedDates=1,5\r\nNote=x\r\n" on marking day 5 red.
void TestMarksProperty::propertyCatches_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");

    using Status = TMarksEdit::Status;
    const QByteArray file = cp1251(u"; note\r\n[Май]\r\nRedDates=1\r\nNote=x\r\n"_s);
    const auto changed = [&](const char* name, const QString& text, const QString& named) {
        QTest::newRow(name) << file << int(Status::Changed) << cp1251(text) << named;
    };
    changed("another key changed", u"; note\r\n[Май]\r\nRedDates=1,5\r\nNote=y\r\n"_s, u"Note"_s);
    changed("day listed twice", u"; note\r\n[Май]\r\nRedDates=1,5,5\r\nNote=x\r\n"_s,
        u"RedDates went from"_s);
    changed("comment dropped", u"[Май]\r\nRedDates=1,5\r\nNote=x\r\n"_s, u"; note"_s);
    changed("key line moved", u"; note\r\n[Май]\r\nNote=x\r\nRedDates=1,5\r\n"_s, u"moved"_s);
    changed(
        "line end changed", u"; note\r\n[Май]\r\nRedDates=1,5\n\r\nNote=x\r\n"_s, u"ended in"_s);
    changed("blank line added", u"; note\r\n\r\n[Май]\r\nRedDates=1,5\r\nNote=x\r\n"_s,
        u"not in the old file"_s);
    changed(
        "final line end dropped", u"; note\r\n[Май]\r\nRedDates=1,5\r\nNote=x"_s, u"ended in"_s);
    QTest::newRow("encoding changed")
        << file << int(Status::Changed)
        << u"; note\r\n[Май]\r\nRedDates=1,5\r\nNote=x\r\n"_s.toUtf8() << u"UTF-8"_s;
    QTest::newRow("unchanged, though not marked")
        << file << int(Status::Unchanged) << QByteArray() << u"Unchanged"_s;
    QTest::newRow("too long, though it fits")
        << file << int(Status::ListTooLong) << QByteArray() << u"fits"_s;
    QTest::newRow("not editable") << file << int(Status::NotEditable) << QByteArray()
                                  << u"NotEditable"_s;
    QTest::newRow("changed, though already marked")
        << cp1251(u"[Май]\r\nRedDates=5\r\n"_s) << int(Status::Changed)
        << cp1251(u"[Май]\r\nRedDates=5,5\r\n"_s) << u"already reads"_s;
}

void TestMarksProperty::propertyCatches()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);

    TMarksEdit forged;
    forged.status = static_cast<TMarksEdit::Status>(status);
    forged.bytes = bytes;
    if (forged.status == TMarksEdit::Status::ListTooLong)
        forged.key = MarkKeys[0];
    const QString failure = marksproperty::checkMarksEdit(file, u"Май"_s, 5, TDayMark::Red, forged);
    QVERIFY2(failure.contains(named), qPrintable(failure));
}

QTEST_GUILESS_MAIN(TestMarksProperty)
#include "tst_marksproperty.moc"
