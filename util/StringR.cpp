#include "StringR.h"

#include "ProfileString.h"

#include <QDir>

QString JoinPath(const QString& Dir, const QString& FileName)
{
    const QChar separator = QDir::separator();
    bool endsInSeparator = !Dir.isEmpty() && Dir.back() == separator;
#ifdef Q_OS_WIN
    endsInSeparator = endsInSeparator || Dir.endsWith(u'/');
#endif
    return endsInSeparator ? Dir + FileName : Dir + separator + FileName;
}

void SplitString(const QString& S, QChar Delimiter, QStringList* List)
{
    if (!List)
        return;
    if (!S.contains(Delimiter)) {
        List->append(S);
        return;
    }
    qsizetype start = 0;
    for (qsizetype at = S.indexOf(Delimiter); at >= 0; at = S.indexOf(Delimiter, start)) {
        List->append(S.sliced(start, at - start));
        start = at + 1;
    }
    if (start < S.size())
        List->append(S.sliced(start));
}

// A marks file must never stop a redraw: whatever goes wrong while reading it (running out of
// memory included) reads as no value.

TIniFile ReadIniFile(const QString& FileName) noexcept
{
    try {
        return TIniFile(FileName);
    } catch (...) {
        return {};
    }
}

QString ReadIniValue(const TIniFile& File, const QString& Section, const QString& Key) noexcept
{
    try {
        return File.value(Section, Key);
    } catch (...) {
        return {};
    }
}

QString ReadIniValue(const QString& FileName, const QString& Section, const QString& Key)
{
    try {
        return platform::GetPrivateProfileString(Section, Key, QString(), FileName);
    } catch (...) {
        return {};
    }
}
