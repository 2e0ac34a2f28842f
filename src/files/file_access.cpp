/*
 * Answers, from stat, access and the user database, whether this user may replace or write a file
 * of the working folder, whose file it is, and why opening it was refused.
 */
#include "files/file_access.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/file_error.h"
#include "files/working_folder.h"

namespace kv::files_internal {

bool mayReplace(const std::filesystem::path& path) {
  const uid_t me = ::geteuid();
  struct stat folder {}, file {};
  // Root, a folder that cannot be examined, and a folder without the sticky bit all pass; lstat
  // below judges a link by its own owner, not its target.
  if (me == 0 || ::stat(workingFolder().c_str(), &folder) != 0 || !(folder.st_mode & S_ISVTX)) return true;
  return ::lstat(path.c_str(), &file) != 0 || file.st_uid == me || folder.st_uid == me;
}

void checkMayReplace(const std::filesystem::path& path, const std::string& name) {
  if (!mayReplace(path))
    throw FileError(FileError::Kind::Io, FileOp::Rename, name, EPERM,
                    "another user's file, in a folder whose sticky bit keeps it theirs");
}

bool mayWrite(const std::filesystem::path& path) {
  // AT_EACCESS checks the effective user and group, as open itself would.
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

std::string ownerOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  std::vector<char> buffer(16384);
  struct passwd entry {}, *found = nullptr;
  // A name too long for the buffer makes getpwuid_r fail, and the owner is then told by number.
  if (::getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return fromUtf8(found->pw_name).value_or(found->pw_name);
  return std::to_string(st.st_uid);
}

FileError openRefused(const std::filesystem::path& path, const std::string& name, FileOp op, int error) {
  struct stat file {}, folder {};
  // Only EACCES on another user's file that lacks group write, in a group-writable folder, is told
  // as OtherUsersFile; a file with mode 0644 there qualifies.
  if (error == EACCES && ::stat(path.c_str(), &file) == 0 && file.st_uid != ::geteuid() &&
      ::stat(workingFolder().c_str(), &folder) == 0 && (folder.st_mode & S_IWGRP) && !(file.st_mode & S_IWGRP))
    return FileError(FileError::Kind::OtherUsersFile, op, name, error, "another user's file that the group may not write",
                     {}, ownerOf(path));
  return FileError(FileError::Kind::Io, op, name, error);
}

}  // namespace kv::files_internal
