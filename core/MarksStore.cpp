#include "MarksStore.h"

#include "MarksEdit.h"
#include "Text.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core {
namespace {

// Calls onLine for every line of text without its line end; lines end as the reader ends them.
template <typename OnLine> void forEachLine(std::string_view text, OnLine onLine)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        onLine(text.substr(start, end - start));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// The sections and keys of one or more files as the reader finds them, names folded once.
class KeyTable
{
public:
    struct Key
    {
        std::string Name;
        std::string Value;
        std::size_t Layer = 0; // the layer the value comes from
    };
    struct Section
    {
        std::string Name;
        std::vector<Key> Keys;
        std::unordered_map<std::u32string, std::size_t> Index;
    };

    // Puts in the sections and keys of a layer's text above those already there: the reader
    // searches only the first section of a name and in it the first key of a name, so later
    // ones of the same layer are passed over. Keys before the first section are never found.
    void AddLayer(std::string_view text, std::size_t layer)
    {
        std::vector<bool> seenHere(sections_.size(), false);
        Section* inside = nullptr;
        std::u32string folded;
        forEachLine(text, [&](std::string_view raw) {
            const ProfileLine line = ParseProfileLine(raw);
            if (line.kind == ProfileLine::Kind::Section) {
                inside = nullptr;
                FoldName(line.name, folded);
                auto [at, added] = index_.try_emplace(folded, sections_.size());
                if (added) {
                    sections_.push_back({ std::string(line.name), {}, {} });
                    seenHere.push_back(false);
                }
                if (!seenHere[at->second]) {
                    seenHere[at->second] = true;
                    inside = &sections_[at->second];
                }
                return;
            }
            if (line.kind != ProfileLine::Kind::Key || !inside)
                return;
            FoldName(line.name, folded);
            auto [at, added] = inside->Index.try_emplace(folded, inside->Keys.size());
            if (added) {
                inside->Keys.push_back({ std::string(line.name), std::string(line.value), layer });
                return;
            }
            Key& key = inside->Keys[at->second];
            // A lower layer's value gives way; the same layer's first one stays.
            if (key.Layer < layer) {
                key.Value = line.value;
                key.Layer = layer;
            }
        });
    }

    // One file's text that the reader reads as all the layers: every value in quotes, which
    // the reader takes off again, so that blanks and quotes of its own stay.
    std::string Text() const
    {
        std::string text;
        for (const Section& section : sections_) {
            ((text += '[') += section.Name) += "]\n";
            for (const Key& key : section.Keys)
                (((text += key.Name) += "=\"") += key.Value) += "\"\n";
        }
        return text;
    }

    const std::vector<Section>& Sections() const { return sections_; }

    const std::string* Find(std::string_view section, std::string_view key) const
    {
        std::u32string folded;
        FoldName(section, folded);
        const auto s = index_.find(folded);
        if (s == index_.end())
            return nullptr;
        FoldName(key, folded);
        const Section& found = sections_[s->second];
        const auto k = found.Index.find(folded);
        return k == found.Index.end() ? nullptr : &found.Keys[k->second].Value;
    }

private:
    std::vector<Section> sections_;
    std::unordered_map<std::u32string, std::size_t> index_;
};

std::string mergedText(const std::vector<std::string_view>& layers)
{
    KeyTable table;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].size() <= Profile::MaxFileSize)
            table.AddLayer(DecodeTextFile(layers[i]), i);
    }
    return table.Text();
}

// What was found at each place, kept so that a redraw need not look twice.
struct Found
{
    MarksLayers Layers;
    std::vector<FileInfo> Infos; // of Layers.Read
};

// besideAsLayer: the file beside the program is a layer even where MayReplace says the user
// may replace it (its folder refused the temporary file all the same).
Found findLayers(FileSystem& files, const MarksPlaces& places, bool besideAsLayer = false)
{
    Found found;
    const auto add = [&found](const std::string& name, const FileInfo& info) {
        found.Layers.Read.push_back(name);
        found.Infos.push_back(info);
    };
    FileInfo beside;
    if (!places.BesideProgram.empty())
        beside = files.Look(places.BesideProgram);
    if (beside.Type == FileInfo::Kind::File && !besideAsLayer
        && files.MayReplace(places.BesideProgram)) {
        found.Layers.Portable = true;
        found.Layers.Target = places.BesideProgram;
        add(places.BesideProgram, beside);
        return found;
    }
    std::vector<std::string> names;
    for (const std::string& name : places.System) {
        if (!name.empty() && name != places.User && name != places.BesideProgram
            && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    for (const std::string& name : names) {
        const FileInfo info = files.Look(name);
        if (info.Type == FileInfo::Kind::File)
            add(name, info);
    }
    if (beside.Type == FileInfo::Kind::File && places.BesideProgram != places.User)
        add(places.BesideProgram, beside);
    if (!places.User.empty()) {
        found.Layers.Target = places.User;
        const FileInfo info = files.Look(places.User);
        if (info.Type == FileInfo::Kind::File)
            add(places.User, info);
    }
    return found;
}

std::string notMarked(const std::string& why)
{
    return why + ": день не отмечен";
}

// The cause of a failed call in the user's words, to follow "Файл ... не записан, " or
// "Папка ... не создана, " (the words for a file in a folder's place speak of a folder).
std::string causeOf(const FileFailure& failure)
{
    switch (failure.What) {
    case FileError::NoSpace:
        return "на диске не хватило места";
    case FileError::Quota:
        return "исчерпана дисковая квота";
    case FileError::ReadOnlyDisk:
        return "диск открыт только для чтения";
    case FileError::Denied:
        return "нет права на запись";
    case FileError::IO:
        return "ошибка ввода-вывода";
    case FileError::NotAFolder:
        return "на её пути файл, а не папка";
    case FileError::NameTooLong:
        return "слишком длинное имя";
    case FileError::Busy:
        return "его держит открытым другая программа";
    case FileError::Changed:
        return "его за это время изменила другая программа";
    case FileError::Link:
        return "на его месте ссылка";
    default:
        return "системная ошибка " + std::to_string(failure.Code);
    }
}

std::string unreadable(const std::string& name, const FileFailure& failure)
{
    if (failure.What == FileError::TooBig)
        return notMarked("Файл " + name + " больше " + std::to_string(Profile::MaxFileSize)
            + " байт, его не удаётся прочитать");
    return notMarked("Файл " + name + " не удаётся прочитать");
}

// Why the file at name may not be replaced, or nothing when it may: a mark or an export is
// written through a link only to a regular file of the user's own, a dangling link is never
// followed to make a file, and a file another user owns is never replaced, root's included.
std::optional<std::string> refusal(const std::string& name, const FileInfo& info)
{
    switch (info.Type) {
    case FileInfo::Kind::Missing:
        return std::nullopt;
    case FileInfo::Kind::DanglingLink:
        return "Файл " + name + " — ссылка на файл, которого нет";
    case FileInfo::Kind::Folder:
        return "На месте файла " + name + " папка";
    case FileInfo::Kind::Other:
        return "На месте файла " + name + " не обычный файл, а канал или устройство";
    case FileInfo::Kind::File:
        break;
    }
    if (!info.OwnedByUser)
        return "Файл " + name + " принадлежит "
            + (info.Owner.empty() ? std::string("другому пользователю")
                                  : "пользователю " + info.Owner);
    if (info.ReadOnly)
        return "Файл " + name + " только для чтения";
    return std::nullopt;
}

std::string editFailure(const MarksEdit& edit, const std::string& target)
{
    switch (edit.status) {
    case MarksEdit::Status::ListTooLong:
        return notMarked("Список " + std::string(edit.key) + " в разделе [" + edit.section
            + "] файла " + target + " был бы длиннее " + std::to_string(Profile::MaxValueLength)
            + " знаков");
    case MarksEdit::Status::FileTooBig:
        return notMarked(
            "Файл " + target + " стал бы больше " + std::to_string(Profile::MaxFileSize) + " байт");
    case MarksEdit::Status::NotEditable:
        return notMarked("Файл " + target + " не удаётся изменить, не затронув других строк");
    case MarksEdit::Status::Changed:
    case MarksEdit::Status::Unchanged:
        break;
    }
    return {};
}

// The first line of a user's file made by a mark: what it is, and that it only holds changes.
constexpr std::string_view kNewUserFile
    = "; Отметки дней Dalvorin этого пользователя: каждый ключ здесь заменяет тот же ключ "
      "файла системы.\n";

} // namespace

MarksLayers FindMarksLayers(FileSystem& Files, const MarksPlaces& Places)
{
    return findLayers(Files, Places).Layers;
}

Profile MergeMarksLayers(const std::vector<std::string_view>& Layers)
{
    if (Layers.empty())
        return {};
    if (Layers.size() == 1)
        return Profile::FromBytes(Layers.front());
    return Profile::FromText(mergedText(Layers));
}

MarksStore::MarksStore(FileSystem& Files, MarksPlaces Places)
    : files_(Files)
    , places_(std::move(Places))
{ }

MarksLayers MarksStore::Layers()
{
    return FindMarksLayers(files_, places_);
}

const Profile& MarksStore::Read()
{
    const Found found = findLayers(files_, places_);
    bool changed = !read_ || found.Layers.Read.size() != cache_.size();
    std::vector<Cached> layers;
    layers.reserve(found.Layers.Read.size());
    for (std::size_t i = 0; i < found.Layers.Read.size(); ++i) {
        const std::string& name = found.Layers.Read[i];
        const FileInfo& info = found.Infos[i];
        const auto kept = std::find_if(cache_.begin(), cache_.end(),
            [&](const Cached& c) { return c.Name == name && c.Info.SameFileAs(info); });
        if (kept != cache_.end()) {
            changed = changed || cache_[i].Name != name || &*kept != &cache_[i];
            layers.push_back(std::move(*kept));
            continue;
        }
        changed = true;
        FileSystem::ReadResult read = files_.Read(name, Profile::MaxFileSize);
        // A file that cannot be read is remembered as it was seen, so that it is not read
        // again at every redraw until it changes.
        layers.push_back({ name, read.Failure ? info : read.Info, std::move(read.Bytes) });
    }
    cache_ = std::move(layers);
    if (changed) {
        std::vector<std::string_view> bytes;
        for (const Cached& layer : cache_)
            bytes.emplace_back(layer.Bytes);
        merged_ = MergeMarksLayers(bytes);
    }
    read_ = true;
    return merged_;
}

std::string MarksStore::Mark(calendar::TReckoning Reckoning, calendar::TDate Shown, DayMark Mark)
{
    bool besideRefused = false;
    std::string message = markOnce(Reckoning, Shown, Mark, false, besideRefused);
    // The portable folder refused the temporary file after all: the file beside the program is
    // then a layer as a system's file is, and the mark goes to the user's own. Never in place.
    if (besideRefused)
        message = markOnce(Reckoning, Shown, Mark, true, besideRefused);
    return message;
}

std::string MarksStore::markOnce(calendar::TReckoning Reckoning, calendar::TDate Shown,
    DayMark Mark, bool BesideAsLayer, bool& BesideRefused)
{
    // Look first: a day already so costs no lock and no write.
    {
        const MarksEdit edit = MarkShownDay(Read().Text(), Reckoning, Shown, Mark);
        if (edit.status == MarksEdit::Status::Unchanged)
            return {};
    }
    MarksLayers layers = findLayers(files_, places_, BesideAsLayer).Layers;
    if (layers.Target.empty())
        return notMarked("Папка настроек пользователя неизвестна");
    // The user's folder is made only for a mark that then goes into it.
    if (!layers.Portable) {
        const std::string folder = files_.FolderOf(layers.Target);
        if (const FileFailure failure = files_.MakeFolders(folder))
            return notMarked("Папка " + folder + " не создана, " + causeOf(failure));
    }
    const std::string target = layers.Target;
    const FileSystem::LockResult lock = files_.TakeLock(target, MarksLockTimeoutMs);
    if (lock.Failure.What == FileError::TimedOut)
        return notMarked("Файл " + target + " занят: другая программа отмечает в нём день");
    if (!lock.Lock)
        return notMarked("Файл " + target + " не записан, " + causeOf(lock.Failure));

    // Everything again under the lock: another program may have written since the redraw, and
    // its change stays.
    layers = findLayers(files_, places_, BesideAsLayer).Layers;
    if (layers.Target != target)
        return notMarked("Файл " + target + " не записан, " + causeOf({ FileError::Changed, 0 }));
    std::vector<std::string> bytes;
    std::optional<FileSystem::ReadResult> targetRead;
    for (const std::string& name : layers.Read) {
        FileSystem::ReadResult read = files_.Read(name, Profile::MaxFileSize);
        if (read.Failure && read.Failure.What != FileError::Missing)
            return unreadable(name, read.Failure);
        bytes.push_back(read.Bytes);
        if (name == target)
            targetRead = std::move(read);
    }
    const FileInfo info = targetRead ? targetRead->Info : files_.Look(target);
    if (const std::optional<std::string> why = refusal(target, info))
        return notMarked(*why);

    std::vector<std::string_view> views(bytes.begin(), bytes.end());
    const Profile before = MergeMarksLayers(views);
    const MarksEdit edit = MarkShownDay(before.Text(), Reckoning, Shown, Mark);
    if (edit.status == MarksEdit::Status::Unchanged)
        return {};
    if (edit.status != MarksEdit::Status::Changed)
        return editFailure(edit, target);

    // Only the keys whose values the mark changes go into the target.
    KeyTable was;
    was.AddLayer(before.Text(), 0);
    KeyTable now;
    now.AddLayer(DecodeTextFile(edit.bytes), 0);
    std::string file = targetRead && info.Type == FileInfo::Kind::File && !targetRead->Failure
        ? std::move(targetRead->Bytes)
        : std::string(kNewUserFile);
    for (const KeyTable::Section& section : now.Sections()) {
        for (const KeyTable::Key& key : section.Keys) {
            const std::string* old = was.Find(section.Name, key.Name);
            if (old && *old == key.Value)
                continue;
            MarksEdit set = SetKeyValue(file, section.Name, key.Name, key.Value);
            if (set.status == MarksEdit::Status::Changed)
                file = std::move(set.bytes);
            else if (set.status != MarksEdit::Status::Unchanged)
                return editFailure(set, target);
        }
    }
    const FileFailure failure = files_.Replace(target, file, info);
    switch (failure.What) {
    case FileError::None:
        return {};
    case FileError::Denied:
        // The file itself may have become one not to write since it was looked at.
        if (const std::optional<std::string> why = refusal(target, files_.Look(target)))
            return notMarked(*why);
        if (layers.Portable && !places_.User.empty()) {
            BesideRefused = true;
            return {};
        }
        return notMarked("В папке " + files_.FolderOf(target) + " нет права создавать файлы");
    case FileError::IsAFolder:
    case FileError::NotAFile:
    case FileError::Link:
        if (const std::optional<std::string> why = refusal(target, files_.Look(target)))
            return notMarked(*why);
        break;
    default:
        break;
    }
    return notMarked("Файл " + target + " не записан, " + causeOf(failure));
}

std::string SaveExport(FileSystem& Files, const std::string& Name, std::string_view Bytes)
{
    const std::string cannotCreate = "Cannot create file " + Name;
    if (Name.empty())
        return cannotCreate;
    const FileInfo info = Files.Look(Name);
    if (refusal(Name, info))
        return cannotCreate;
    switch (Files.Replace(Name, Bytes, info).What) {
    case FileError::None:
        return {};
    // Writing failed once the file was begun; everything else kept it from being made.
    case FileError::NoSpace:
    case FileError::Quota:
    case FileError::IO:
        return "Stream write error";
    default:
        return cannotCreate;
    }
}

} // namespace core
