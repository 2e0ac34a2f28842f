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
#include "files/company_lock.h"
#include "files/file_names.h"
#include "files/files.h"
#include "files/working_folder.h"

namespace kv::files_internal {

void shareAsTheFolder(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return;
  const mode_t mode = newFileMode(file.st_mode);
  if (mode != (file.st_mode & 0777)) (void)::fchmod(fd, mode);
}

void takeModeOf(int fd, mode_t mode, gid_t group) {
  // The group first: a change of group may clear bits that the mode then sets.
  (void)::fchown(fd, static_cast<uid_t>(-1), group);
  (void)::fchmod(fd, mode & 0777);
}

void takeModeOf(const std::filesystem::path& fresh, const std::filesystem::path& replaced) {
  struct stat old {};
  if (::stat(replaced.c_str(), &old) != 0) return;
  const int fd = ::open(fresh.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  struct stat now {};
  if (fd >= 0 && ::fstat(fd, &now) == 0 && ((now.st_mode & 0777) != (old.st_mode & 0777) || now.st_gid != old.st_gid))
    takeModeOf(fd, old.st_mode, old.st_gid);
  if (fd >= 0) ::close(fd);
}

bool mayReplace(const std::filesystem::path& path) {
  const uid_t me = ::geteuid();
  struct stat folder {}, file {};
  if (me == 0 || ::stat(workingFolder().c_str(), &folder) != 0 || !(folder.st_mode & S_ISVTX)) return true;
  return ::lstat(path.c_str(), &file) != 0 || file.st_uid == me || folder.st_uid == me;
}

void checkMayReplace(const std::filesystem::path& path, const std::string& name) {
  if (!mayReplace(path))
    throw FileError(FileError::Kind::Io, FileOp::Rename, name, EPERM,
                    "another user's file, in a folder whose sticky bit keeps it theirs");
}

bool mayWrite(const std::filesystem::path& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

std::string ownerOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "";
  std::vector<char> buffer(16384);
  struct passwd entry {}, *found = nullptr;
  if (::getpwuid_r(st.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return fromUtf8(found->pw_name).value_or(found->pw_name);
  return std::to_string(st.st_uid);
}

FileError openRefused(const std::filesystem::path& path, const std::string& name, FileOp op, int error) {
  struct stat file {}, folder {};
  if (error == EACCES && ::stat(path.c_str(), &file) == 0 && file.st_uid != ::geteuid() &&
      ::stat(workingFolder().c_str(), &folder) == 0 && (folder.st_mode & S_IWGRP) && !(file.st_mode & S_IWGRP))
    return FileError(FileError::Kind::OtherUsersFile, op, name, error, "another user's file that the group may not write",
                     {}, ownerOf(path));
  return FileError(FileError::Kind::Io, op, name, error);
}

void shareCompanyAsTheFolder(std::string_view company) {
  for (const std::string& name : listFiles(std::string(company) + ".*")) {
    // The lock file is every user's already, and a temporary is its command's alone.
    if (foldName(name) == lockFileName(company) || isTemporaryName(name)) continue;
    const int fd = ::open((workingFolder() / toUtf8(name)).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) shareAsTheFolder(fd);
    if (fd >= 0) ::close(fd);
  }
}
}  // namespace kv::files_internal
