#include "MarksFile.h"

#include "SaveFile.h"
#include "StringR.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>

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

QString native(const QString& name)
{
    return QDir::toNativeSeparators(name);
}

QString notMarked(const QString& why)
{
    return why + QStringLiteral(": день не отмечен");
}

// The cause of a failed call in the user's words, to follow "Файл ... не записан, " or
// "Папка ... не создана, " (the words for ENOTDIR and EEXIST speak of a folder).
QString causeOf(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске не хватило места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EROFS:
        return QStringLiteral("диск открыт только для чтения");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет права на запись");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENOTDIR:
    case EEXIST:
        return QStringLiteral("на её пути файл, а не папка");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    default:
        return QStringLiteral("системная ошибка %1").arg(error);
    }
}

QString unreadable(const QString& name, platform::ProfileBytes::Status status)
{
    if (status == platform::ProfileBytes::Status::TooBig)
        return notMarked(QStringLiteral("Файл %1 больше %2 байт, его не удаётся прочитать")
                             .arg(native(name))
                             .arg(platform::ProfileFile::MaxFileSize));
    return notMarked(QStringLiteral("Файл %1 не удаётся прочитать").arg(native(name)));
}

QString saveFailure(const QString& name, const platform::SaveResult& result)
{
    using Step = platform::SaveResult::Step;
    switch (result.step) {
    case Step::Saved:
        return {};
    case Step::ReadOnly:
        return notMarked(QStringLiteral("Файл %1 только для чтения").arg(native(name)));
    case Step::NotAFile:
        return notMarked(result.error == EISDIR
                ? QStringLiteral("На месте файла %1 папка").arg(native(name))
                : QStringLiteral("На месте файла %1 не обычный файл, а канал или устройство")
                      .arg(native(name)));
    case Step::Create:
        if (result.error == EACCES || result.error == EPERM)
            return notMarked(QStringLiteral("В папке %1 нет права создавать файлы")
                                 .arg(native(QFileInfo(name).absolutePath())));
        break;
    case Step::Write:
    case Step::Commit:
        break;
    }
    return notMarked(
        QStringLiteral("Файл %1 не записан, %2").arg(native(name), causeOf(result.error)));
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

QString WriteDayMark(const QStringList& Candidates, const QString& UserFile,
    calendar::TReckoning Reckoning, calendar::TDate Shown, TDayMark Mark)
{
    // The file the window reads, found as ReadMarksFile finds it, and read now: the grid may
    // show an older state of it.
    qsizetype found = -1;
    const platform::ProfileBytes file = platform::readFirstExistingProfile(Candidates, &found);
    if (found >= 0 && file.status != platform::ProfileBytes::Status::Read)
        return unreadable(Candidates[found], file.status);

    // A file beside the program is written only when it is there: one made there would win
    // over every user's own file from then on. The system's file is for every user and not
    // theirs to change: the user's marks go to a file of their own, which starts with the
    // system's marks.
    const bool inPlace
        = found == 0 || (found > 0 && !UserFile.isEmpty() && Candidates[found] == UserFile);
    if (!inPlace && UserFile.isEmpty())
        return notMarked(QStringLiteral("Папка настроек пользователя неизвестна"));
    const QString target = inPlace ? Candidates[found] : UserFile;

    const TMarksEdit edit = MarkShownDay(file.bytes, Reckoning, Shown, Mark);
    switch (edit.status) {
    case TMarksEdit::Status::Unchanged:
        return {};
    case TMarksEdit::Status::ListTooLong:
        return notMarked(
            QStringLiteral("Список %1 в разделе [%2] файла %3 был бы длиннее %4 знаков")
                .arg(edit.key, edit.section, native(target))
                .arg(platform::ProfileFile::MaxValueLength));
    case TMarksEdit::Status::FileTooBig:
        return notMarked(QStringLiteral("Файл %1 стал бы больше %2 байт")
                             .arg(native(target))
                             .arg(platform::ProfileFile::MaxFileSize));
    case TMarksEdit::Status::NotEditable:
        return notMarked(QStringLiteral("Файл %1 не удаётся изменить, не затронув других строк")
                             .arg(native(target)));
    case TMarksEdit::Status::Changed:
        break;
    }
    // The user's folder is made only for a file that is then written into it.
    if (!inPlace) {
        const QString folder = QFileInfo(target).absolutePath();
        if (const int error = platform::MakeFolders(folder))
            return notMarked(
                QStringLiteral("Папка %1 не создана, %2").arg(native(folder), causeOf(error)));
    }
    return saveFailure(target, platform::SaveWholeFile(target, edit.bytes));
}
