#include "StringR.h"

#include "ProfileString.h"

#include <QDir>
#include <QFileInfo>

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

QString ReadIniValue(const QString& FileName, const QString& Section, const QString& Key)
{
    try {
        if (!QFileInfo(FileName).isFile())
            return {};
        return platform::GetPrivateProfileString(Section, Key, QString(), FileName);
    } catch (...) {
        // A marks file must never stop a redraw: whatever goes wrong reads as no value.
        return {};
    }
}
