/*
 * Holds the failed backup renewals in one list: noteBackupNotRenewed appends each, and
 * takeBackupsNotRenewed hands over all of them at once.
 */
#include "files/backups_notice.h"

#include <utility>

namespace kv {

namespace {

std::vector<FileError>& backupsNotRenewed() {
  static std::vector<FileError> notRenewed;
  return notRenewed;
}

}  // namespace

void files_internal::noteBackupNotRenewed(const FileError& error) { backupsNotRenewed().push_back(error); }

// The exchange leaves the list empty, so each noted failure is returned by one call only.
std::vector<FileError> takeBackupsNotRenewed() { return std::exchange(backupsNotRenewed(), {}); }

}  // namespace kv
