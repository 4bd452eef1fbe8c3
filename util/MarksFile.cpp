#include "MarksFile.h"

#include "SaveFile.h"
#include "StringR.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace {

const QString kMarksFileName = QStringLiteral("reddates.ini");
// Lower case, as configuration folders of programs are on Linux; the application's name
// ("Dalvorin") would give a capitalised one.
const QString kConfigFolder = QStringLiteral("dalvorin");

QString marksFileIn(const QString& folder)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return {};
    return folder + u'/' + kConfigFolder + u'/' + kMarksFileName;
}

QString cannotOpen(const QString& name)
{
    return QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(name));
}

// Whether the user may make new files in the folder of FileName.
bool folderTakesNewFiles(const QString& FileName)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(FileName).absolutePath());
    return ::access(folder.constData(), W_OK | X_OK) == 0;
}

} // namespace

QStringList MarksFileCandidates(const QString& ProgramDir)
{
    return QStringList { JoinPath(ProgramDir, kMarksFileName) } + ConfiguredMarksFiles();
}

QString UserMarksFile()
{
    return marksFileIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QStringList ConfiguredMarksFiles()
{
    QStringList files;
    const auto add = [&files](const QString& file) {
        if (!file.isEmpty() && !files.contains(file))
            files.append(file);
    };
    // The user's folder first; the list of all of them repeats it before the system's.
    add(UserMarksFile());
    for (const QString& folder :
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        add(marksFileIn(folder));
    return files;
}

TIniFile ReadMarksFile(const QStringList& Candidates, QString* Chosen) noexcept
{
    try {
        return TIniFile::firstExisting(Candidates, Chosen);
    } catch (...) {
        if (Chosen)
            Chosen->clear();
        return {};
    }
}

QString WriteDayMark(const QStringList& Candidates, const QString& UserFile, const QString& Section,
    int Day, TDayMark Mark)
{
    // The file the window reads, found as ReadMarksFile finds it, and read now: the grid may
    // show an older state of it.
    qsizetype found = -1;
    const platform::ProfileBytes file = platform::readFirstExistingProfile(Candidates, &found);
    if (found >= 0 && file.status != platform::ProfileBytes::Status::Read)
        return cannotOpen(Candidates[found]);

    QString target;
    bool newUserFile = false;
    if (found == 0 || (found > 0 && !UserFile.isEmpty() && Candidates[found] == UserFile)) {
        target = Candidates[found];
    } else {
        // The system's file is for every user and not theirs to change: the user's marks go
        // to a file of their own, which starts with the system's marks.
        const QString beside = Candidates.value(0);
        if (!beside.isEmpty() && folderTakesNewFiles(beside))
            target = beside;
        else if (!UserFile.isEmpty())
            target = UserFile;
        else
            return platform::CannotCreateFileMessage(beside);
        newUserFile = target == UserFile;
    }

    const TMarksEdit edit = MarkDay(file.bytes, Section, Day, Mark);
    switch (edit.status) {
    case TMarksEdit::Status::Unchanged:
        return {};
    case TMarksEdit::Status::ListTooLong:
        return QStringLiteral("Список %1 в разделе [%2] файла %3 был бы длиннее %4 знаков: "
                              "день не отмечен")
            .arg(edit.key, Section, QDir::toNativeSeparators(target))
            .arg(platform::ProfileFile::MaxValueLength);
    case TMarksEdit::Status::FileTooBig:
        return QStringLiteral("Файл %1 стал бы больше %2 байт: день не отмечен")
            .arg(QDir::toNativeSeparators(target))
            .arg(platform::ProfileFile::MaxFileSize);
    case TMarksEdit::Status::NotEditable:
        return QStringLiteral("Файл %1 не удаётся изменить, не затронув других строк: "
                              "день не отмечен")
            .arg(QDir::toNativeSeparators(target));
    case TMarksEdit::Status::Changed:
        break;
    }
    // Something that is not a file where the new file would go (a folder, a pipe) is left
    // alone: renaming over it would replace it.
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isFile())
        return platform::CannotCreateFileMessage(target);
    // The user's folder is made only for a file that is then written into it.
    if (newUserFile && !QDir().mkpath(existing.absolutePath()))
        return platform::CannotCreateFileMessage(target);
    return platform::SaveWholeFile(target, edit.bytes);
}
