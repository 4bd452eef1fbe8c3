#include "SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {
namespace {

// A file that nobody may write counts as one that cannot be created, whoever runs the
// program: the save replaces files by renaming, which ignores the marking, and root could
// open such a file for writing all the same.
bool isReadOnlyFile(const QString& name)
{
    const QFileInfo info(name);
    constexpr auto anyWrite
        = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isFile() && !(info.permissions() & anyWrite);
}

} // namespace

QString SaveWholeFile(const QString& FileName, const QByteArray& Bytes)
{
    // Unbuffered, so that a full disk fails the write itself: a failure while a buffered save
    // file is flushed on commit can go unseen, and an empty file then replaces the earlier one
    // or is left in its place.
    QSaveFile file(FileName);
    file.setDirectWriteFallback(true);
    if (FileName.isEmpty() || isReadOnlyFile(FileName)
        || !file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(FileName));
    if (file.write(Bytes) != Bytes.size() || !file.commit())
        return QStringLiteral("Stream write error");
    return {};
}

} // namespace platform
