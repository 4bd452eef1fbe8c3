/*
 * Qt wrappers over the core's string and profile routines. They join paths with the platform's
 * separator, split delimited values through core::SplitString, and read INI values. Each reader
 * turns any exception into an empty result, so a redraw never fails on the marks file.
 */
#include "StringR.h"

#include "CoreText.h"
#include "ProfileString.h"
#include "core/Profile.h"

#include <QDir>

QString JoinPath(const QString& Dir, const QString& FileName)
{
    const QChar separator = QDir::separator();
    bool endsInSeparator = !Dir.isEmpty() && Dir.back() == separator;
#ifdef Q_OS_WIN
    // QDir::separator() is "\" on Windows, so a Dir ending in "/" also counts there. "C:/x/" and
    // "reddates.ini" give "C:/x/reddates.ini".
    endsInSeparator = endsInSeparator || Dir.endsWith(u'/');
#endif
    return endsInSeparator ? Dir + FileName : Dir + separator + FileName;
}

void SplitString(const QString& S, QChar Delimiter, QStringList* List)
{
    if (!List)
        return;
    // The delimiter goes to the core as a one-character view. Each item is converted back and
    // appended, so what List held before is kept.
    for (const std::string& item :
        core::SplitString(platform::ToCore(S), platform::ToCore(QStringView(&Delimiter, 1))))
        List->append(platform::FromCore(item));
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
        // QString() is the default, so a missing key and a key with an empty value both give an
        // empty result.
        return platform::GetPrivateProfileString(Section, Key, QString(), FileName);
    } catch (...) {
        return {};
    }
}
