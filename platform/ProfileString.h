// Our own reader of Windows profile-string (INI) files, matching names the way the Windows
// reader does: the file is read here, its text is read by the core's reader (core/Profile.h,
// which states the rules). It reads the whole file once; lookups then scan the text in memory,
// so a caller that needs several keys of one file (a redraw reads five) reads the file only
// once.
#pragma once

#include "core/Marks.h"
#include "core/Profile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace platform {

// One line of a profile file, without its line end, as the reader takes it
// (core::ParseProfileLine).
struct ProfileLine
{
    using Kind = core::ProfileLine::Kind;
    Kind kind = Kind::Blank;
    // The section or key name, without the blanks around it.
    QStringView name;
    // Key only: the value as read, without the blanks around it and one pair of quotation
    // marks, not yet cut to ProfileFile::MaxValueLength. It points into the line, so that a
    // writer knows where it lies: an empty value lies right after the "=", and the value of a
    // key without "=" right after the key's name.
    QStringView value;
    bool hasEquals = false;
    bool quoted = false; // the value was enclosed in a pair of quotation marks
};
ProfileLine parseProfileLine(QStringView line);

// Whether two section or key names are the same name to the reader.
bool sameProfileName(QStringView a, QStringView b);

// The bytes of a profile file, read with the reader's limits. A folder, pipe or device is
// NotAFile, and is never opened for reading in a way that could block.
struct ProfileBytes
{
    using Status = core::FileState;
    Status status = Status::Missing;
    QByteArray bytes; // only when Read
};
ProfileBytes readProfileBytes(const QString& FileName);

// The first of FileNames that exists as a file, read as readProfileBytes reads it; *Index,
// when given, is its place in FileNames, or -1 when none exists. Which file counts is
// core::CountsAsMarksFile's rule. Each name costs one open, so that the lookup can run at
// every redraw.
ProfileBytes readFirstExistingProfile(const QStringList& FileNames, qsizetype* Index = nullptr);

class ProfileFile
{
public:
    // Files above this size are not read at all: a marks file is a few kilobytes, and reading
    // a huge one at every redraw would stall the window.
    static constexpr qint64 MaxFileSize = core::Profile::MaxFileSize;
    // A value is cut to this many characters, as the Windows reader cuts it to the caller's
    // buffer of 1024 characters with the terminating zero.
    static constexpr qsizetype MaxValueLength = core::Profile::MaxValueLength;

    ProfileFile() = default;
    // Reads FileName. A missing file, a folder, a pipe or device, an unreadable or oversized
    // file leave the profile empty; only running out of memory throws.
    explicit ProfileFile(const QString& FileName);

    // The first of FileNames that exists as a file (readFirstExistingProfile), read as the
    // constructor reads it; *Chosen, when given, names it, and is empty when none exists. A
    // file that exists but cannot be read reads as empty.
    static ProfileFile firstExisting(const QStringList& FileNames, QString* Chosen = nullptr);

    // A profile read from bytes already in memory, decoded as a file of them would be.
    static ProfileFile fromBytes(QByteArrayView bytes);

    // The value of Key in Section, or DefaultValue when either is missing. A key written
    // without "=" is there, with an empty value.
    QString value(QStringView Section, QStringView Key, const QString& DefaultValue = {}) const;

    // The profile as the core reads it.
    const core::Profile& coreProfile() const { return profile_; }

private:
    core::Profile profile_;
};

// The profile-string call: one value of one file, at most MaxValueLength characters.
QString GetPrivateProfileString(const QString& Section, const QString& Key,
    const QString& DefaultValue, const QString& FileName);

} // namespace platform
