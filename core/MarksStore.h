// The marks files as every program reads and writes them: which files there are, how their
// layers add up to the marks the window shows, and the one transaction that marks a day.
//
// Places. Each front-end names the places from its environment (MarksPlaces): the file beside
// the program, the system's files and the user's own. The file beside the program, when it is
// a file and its folder takes a new file (FileSystem::MayReplace), is the only marks file, read
// and written alone: a portable folder. Otherwise the files are layers, lowest first: the
// system's, then the file beside the program when there is one (the user may not replace it),
// then the user's own; a mark goes to the user's own, made with its folder when missing.
// Nothing is ever created beside the program.
//
// Layers. A key of a section in a higher file replaces the same key of the same section below
// it, names matched as the reader matches them (the first section of a name, the first key of
// a name in it, letter case ignored); every other key and section comes from below. So an
// update of the system's holidays reaches every user for every key the user has not changed.
//
// Marking. Look, read, compute; when nothing changes, stop. Else take the lock of the file
// written, read every layer again under it, compute the change on those bytes (never on what
// the last redraw read) and write into the target only the keys whose values change, every
// other byte of it kept, replacing it whole through a temporary file. A file another user
// owns, a link to one, a dangling link or a file nobody may write is never written.
//
// Every message is Russian and names the file and the cause.
#pragma once

#include "DayMark.h"
#include "FileSystem.h"
#include "Profile.h"
#include "calendar_convert.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Where marks files may be, as a front-end finds them in its environment. An empty name is no
// place (a folder the environment does not give).
struct MarksPlaces
{
    std::string BesideProgram; // reddates.ini in the program's folder
    std::vector<std::string> System; // the system's files, lowest first
    std::string User; // the user's own file
};

// The files read, lowest first, and the one a mark goes to, as found at one look.
struct MarksLayers
{
    std::vector<std::string> Read; // the files that are there, lowest first
    std::string Target; // where a mark goes; empty when there is no such place
    bool Portable = false; // the file beside the program is the only marks file
};

// Which files are read and which is written, from what is found at the places now.
MarksLayers FindMarksLayers(FileSystem& Files, const MarksPlaces& Places);

// One profile of the layers' bytes, lowest first, as one file reads: every (section, key) the
// reader finds in any layer, with the value of the highest layer that has it. A single layer is
// read as it is.
Profile MergeMarksLayers(const std::vector<std::string_view>& Layers);

// How long a mark waits for another program's mark to end before it gives up.
inline constexpr int MarksLockTimeoutMs = 5000;

// The marks of one set of places: reads the layers for each redraw, keeping what it read while
// no file changes, and marks days.
class MarksStore
{
public:
    MarksStore(FileSystem& Files, MarksPlaces Places);

    // The marks as the files say now. Each file is looked at; only one that changed since the
    // last call is read again. A file that cannot be read counts as empty. The reference stays
    // valid until the next call.
    const Profile& Read();

    // The files read and the target, found now.
    MarksLayers Layers();

    // Marks the day Shown of the month shown in Reckoning as Mark (DayMark::None unmarks it),
    // in the key where its colour comes from (MarkShownDay). Returns the message for the error
    // box, or an empty string when the file now says what was asked (also when it already did).
    std::string Mark(calendar::TReckoning Reckoning, calendar::TDate Shown, DayMark Mark);

    const MarksPlaces& Places() const { return places_; }

private:
    struct Cached
    {
        std::string Name;
        FileInfo Info;
        std::string Bytes;
    };

    std::string markOnce(calendar::TReckoning Reckoning, calendar::TDate Shown, DayMark Mark,
        bool BesideAsLayer, bool& BesideRefused);

    FileSystem& files_;
    MarksPlaces places_;
    std::vector<Cached> cache_; // the layers of the last Read, lowest first
    bool cachePortable_ = false;
    Profile merged_;
    bool read_ = false;
};

// Saves an export (Bytes) as Name, whole or not at all, by the rules a mark is written by: a
// link is written through only to a regular file of the user's own, never a dangling one. The
// export's own messages: "Cannot create file <Name>" when the file cannot be made, "Stream
// write error" when writing it fails; empty on success.
std::string SaveExport(FileSystem& Files, const std::string& Name, std::string_view Bytes);

} // namespace core
