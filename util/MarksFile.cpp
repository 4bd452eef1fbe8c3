#include "MarksFile.h"

#include "StringR.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kMarksFileName = QStringLiteral("reddates.ini");
// Lower case, as configuration folders of programs are on Linux; the application's name
// ("Dalvorin") would give a capitalised one.
const QString kConfigFolder = QStringLiteral("dalvorin");

} // namespace

QStringList MarksFileCandidates(const QString& ProgramDir)
{
    return QStringList { JoinPath(ProgramDir, kMarksFileName) } + ConfiguredMarksFiles();
}

QStringList ConfiguredMarksFiles()
{
    QStringList files;
    const auto add = [&files](const QString& folder) {
        if (folder.isEmpty() || QDir::isRelativePath(folder))
            return;
        const QString file = folder + u'/' + kConfigFolder + u'/' + kMarksFileName;
        if (!files.contains(file))
            files.append(file);
    };
    // The user's folder first; the list of all of them repeats it before the system's.
    add(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    for (const QString& folder :
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        add(folder);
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
