#pragma once

#include <QString>
#include <QStringList>

class ZuSettings;

// The recently used files: the setting "doc_history/list", absolute paths joined by "|",
// newest first, at most 20, without duplicates.
namespace ZuRecentFiles {

constexpr int MaxEntries = 20;

QStringList list(const ZuSettings& p_settings);
// Puts the path first, drops its other copies and every entry past the twentieth.
void add(ZuSettings& p_settings, const QString& p_path);
// Drops every copy of the path (compared case-sensitively) and any duplicates.
void remove(ZuSettings& p_settings, const QString& p_path);
void clear(ZuSettings& p_settings);
// True when a path reopens through the import commands: it ends in ".docx", ".rtf" or
// ".txt" in any case. p_format gets the import format (0 docx, 1 rtf, 2 txt).
bool isImportPath(const QString& p_path, int* p_format);

}  // namespace ZuRecentFiles
