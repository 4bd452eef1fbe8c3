// The terminal calendar's own small file layer, plain POSIX: where the marks file is, reading
// it as the window reads it, and writing an export whole or not at all.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The folder holding the running program; empty when it cannot be told.
std::string ProgramDir();

// The places the window looks for the marks file, in its order: reddates.ini beside the
// program, then dalvorin/reddates.ini in $XDG_CONFIG_HOME (else ~/.config), then in each of
// $XDG_CONFIG_DIRS (else /etc/xdg). Folders given by a relative path are left out.
std::vector<std::string> MarksFileCandidates(const std::string& ProgramDir);

// The bytes of the first candidate that exists as a file. A file that exists but cannot be
// read, or is bigger than the reader reads, still ends the search and reads as no marks.
// A folder, a pipe or a dangling link does not count. Never blocks on a pipe.
std::string ReadMarksFile(const std::vector<std::string>& Candidates);

// Replaces FileName with Bytes through a temporary file beside it (written, synced, renamed
// over it), keeping an existing file's permissions. Returns the window's message on failure
// ("Cannot create file <name>", "Stream write error"), else an empty string; on failure an
// earlier file stays as it was and no temporary file is left.
std::string SaveWholeFile(const std::string& FileName, const std::string& Bytes);

} // namespace cli
