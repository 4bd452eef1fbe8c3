// Free routines the main window uses to find and read its marks file: joining a folder and a
// file name, splitting a delimited value into a list, and reading one INI value without ever
// failing.
#pragma once

#include "ProfileString.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Dir and FileName joined with the platform's separator; a separator already ending Dir is not
// doubled ("/" elsewhere, "\" on Windows, where "/" also counts as one already present). An
// empty Dir gives the separator followed by FileName.
QString JoinPath(const QString& Dir, const QString& FileName);

// Appends the items of S between Delimiters to *List, empty items included, but no item for
// a trailing Delimiter; S without a Delimiter is one item, even when empty. Nothing happens
// when List is null; List is never cleared.
void SplitString(const QString& S, QChar Delimiter, QStringList* List);

// The value of Key in Section of the INI file FileName, or empty when the file, the section or
// the key is missing or the file cannot be read. Never throws, never reports.
QString ReadIniValue(const QString& FileName, const QString& Section, const QString& Key);

// One INI file read into memory, so that a redraw answers all its keys from a single read.
using TIniFile = platform::ProfileFile;

// FileName read whole; a missing or unreadable file gives an empty TIniFile. Never throws.
TIniFile ReadIniFile(const QString& FileName) noexcept;

// ReadIniValue on a file already read. Never throws.
QString ReadIniValue(const TIniFile& File, const QString& Section, const QString& Key) noexcept;
