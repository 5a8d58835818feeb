#pragma once

#include <QString>

// Replacing a file by a finished one beside it, so that a crash leaves either the old file or
// the new one, never an empty or half-written one.
namespace ZuFileReplace {

// Writes the file's data to the disk; false when it can't be opened or flushed.
bool syncFile(const QString& p_path);
// Flushes p_source and renames it over p_target in one step, then flushes the folder that
// holds the new name. False when the flush or the rename fails; p_source is left then.
bool replace(const QString& p_source, const QString& p_target);

}  // namespace ZuFileReplace
