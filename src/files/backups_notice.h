// The backups "952KLVR.*" that commands could not renew, to be told once (backups_notice.cpp): another user's
// backup in a shared folder whose sticky bit keeps it theirs. Part of the layer's front: files.h brings it.
#pragma once

#include <vector>

#include "files/file_error.h"

namespace kv {

// The backups that commands could not renew since this was last asked, each by the failed rename onto it.
// The command went on without it, the old content it was to keep is gone, and the user is to be told once,
// after the event.
std::vector<FileError> takeBackupsNotRenewed();

namespace files_internal {

// A backup that a command's step could not renew (side_files::applyIntent), to be told once.
void noteBackupNotRenewed(const FileError& error);

}  // namespace files_internal

}  // namespace kv
