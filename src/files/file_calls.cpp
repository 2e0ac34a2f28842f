#include "files/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "files/file_access.h"
#include "files/file_modes.h"
#include "files/working_folder.h"

namespace kv {

namespace files_internal {

FdGuard::~FdGuard() {
  if (fd >= 0) ::close(fd);
}

void faultPoint(FileOp op, const std::string& name) {
  if (auto fault = faultAt(op, name)) throw FileError(FileError::Kind::Io, op, name, fault->error);
}

std::optional<FileFault> faultAt(FileOp op, const std::string& name, std::int32_t record) {
  auto fault = faultOf(op, name, record);
  if (fault && !fault->inCall) throw FileError(FileError::Kind::Io, op, name, fault->error);
  return fault;
}

bool fileCallsTold() { return faultsInstalled(); }

void told(FileCall::Kind kind, const std::string& name, std::int64_t at, std::span<const std::uint8_t> bytes,
          const std::string& to) {
  if (!faultsInstalled()) return;
  FileCall call;
  call.kind = kind;
  call.name = name;
  call.to = to;
  call.at = at;
  call.bytes = bytes;
  tellFaults(call);
}

// A fault failing inside the system lets its first `written` bytes reach the file and fails the call that
// would go further.
void writeAll(int fd, const std::string& name, std::int64_t offset, std::span<const std::uint8_t> data,
              std::int32_t record, std::size_t* written) {
  const std::optional<FileFault> fault = faultAt(FileOp::Write, name, record);
  std::size_t done = 0;
  int error = 0;
  while (done < data.size()) {
    std::size_t rest = data.size() - done;
    if (fault) {
      if (done >= fault->written) {
        error = fault->error;
        break;
      }
      rest = std::min(rest, fault->written - done);
    }
    ssize_t n = ::pwrite(fd, data.data() + done, rest, static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (done > 0) told(FileCall::Kind::Write, name, offset, data.first(done));
  if (written) *written = done;
  if (error) throw FileError(FileError::Kind::Io, FileOp::Write, name, error);
}

// A fault failing inside the system lets the flush be made and fails it.
void syncCall(int fd, const std::string& name) {
  const std::optional<FileFault> fault = faultAt(FileOp::Flush, name);
  int error = ::fsync(fd) != 0 ? errno : 0;
  if (fault) error = fault->error;
  if (error) throw FileError(FileError::Kind::Io, FileOp::Flush, name, error);
  told(name == "." ? FileCall::Kind::FlushFolder : FileCall::Kind::Flush, name);
}

void truncateCall(int fd, const std::string& name, std::int64_t length) {
  faultPoint(FileOp::Write, name);
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0) throw FileError(FileError::Kind::Io, FileOp::Write, name, errno);
  told(FileCall::Kind::Truncate, name, length);
}

int openMaking(const fs::path& path, const std::string& name, Making how, FileOp op, bool& made) {
  made = false;
  for (;;) {
    // Made only where it is not there: a file that another user owns in a folder whose sticky bit is set
    // may be opened, but the system may refuse to make what is there already (fs.protected_regular).
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      made = true;
      shareAsTheFolder(fd);
      told(FileCall::Kind::Create, name);
      return fd;
    }
    if (errno != EEXIST || how == Making::Only) throw FileError(FileError::Kind::Io, op, name, errno);
    const bool empty = how == Making::IfMissingEmptied;
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (empty ? O_TRUNC : 0));
    if (fd < 0 && errno == ENOENT) continue;  // removed meanwhile
    if (fd < 0) throw openRefused(path, name, op, errno);
    if (empty) told(FileCall::Kind::Truncate, name, 0);
    return fd;
  }
}

void linkCall(const fs::path& from, const fs::path& to, const std::string& fromName, const std::string& toName) {
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) != 0)
    throw FileError(FileError::Kind::Io, FileOp::Copy, toName, errno);
  told(FileCall::Kind::Link, fromName, 0, {}, toName);
}

void copyCall(int in, int out, const std::string& fromName, const std::string& toName,
              const std::optional<FileFault>& fault) {
  // A fault failing inside the system lets its first `written` bytes reach the copy.
  const std::size_t limit = fault ? fault->written : SIZE_MAX;
  std::size_t done = 0;
  bool byBuffer = fault.has_value();
  while (!byBuffer) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
    if (n == 0) return;
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
      throw FileError(FileError::Kind::Io, FileOp::Copy, toName, errno);
    byBuffer = true;
  }
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  for (;;) {
    const ssize_t got = ::pread(in, buffer.data(), buffer.size(), static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(FileError::Kind::Io, FileOp::Copy, fromName, errno);
    if (got == 0) return;
    const std::size_t take = std::min(static_cast<std::size_t>(got), limit - std::min(limit, done));
    std::size_t put = 0;
    while (put < take) {
      const ssize_t n = ::pwrite(out, buffer.data() + put, take - put, static_cast<off_t>(done + put));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw FileError(FileError::Kind::Io, FileOp::Copy, toName, n < 0 ? errno : EIO);
      put += static_cast<std::size_t>(n);
    }
    done += put;
    if (fault && done >= limit) throw FileError(FileError::Kind::Io, FileOp::Copy, toName, fault->error);
  }
}

void unlinkCall(const fs::path& path, const std::string& name) {
  faultPoint(FileOp::Delete, name);
  if (::unlink(path.c_str()) != 0) throw FileError(FileError::Kind::Io, FileOp::Delete, name, errno);
  told(FileCall::Kind::Delete, name);
}

// Onto `to`, replacing it, or, with `keepExisting`, refused (EEXIST) when `to` exists. A fault failing
// inside the system fails it having renamed nothing, as the system's rename is all or nothing.
void renameCall(const fs::path& from, const fs::path& to, const std::string& name, bool keepExisting,
                const std::string& fromName, const std::string& toName, const std::optional<FileFault>& fault) {
  if (fault) throw FileError(FileError::Kind::Io, FileOp::Rename, name, fault->error);
  int done = 0;
  if (!keepExisting) {
    done = ::rename(from.c_str(), to.c_str());
  } else {
    // Atomically refused when the name has come into being meanwhile; a file system without that kind of
    // rename gets the same guarantee from a hard link.
    done = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (done != 0 && errno == EINVAL && (done = ::link(from.c_str(), to.c_str())) == 0) ::unlink(from.c_str());
  }
  if (done != 0) throw FileError(FileError::Kind::Io, FileOp::Rename, name, errno);
  told(FileCall::Kind::Rename, fromName, 0, {}, toName);
}

void shareAsTheFolder(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return;
  const mode_t mode = newFileMode(file.st_mode);
  if (mode != (file.st_mode & 0777)) giveMode(fd, mode);
}

}  // namespace files_internal

void giveNewFileMode(int fd) { files_internal::giveMode(fd, newFileMode()); }

namespace files_internal {

void giveMode(int fd, mode_t mode, gid_t group) {
  if (group != static_cast<gid_t>(-1)) (void)::fchown(fd, static_cast<uid_t>(-1), group);
  (void)::fchmod(fd, mode & 0777);
}

void takeModeOf(const fs::path& fresh, const fs::path& replaced) {
  struct stat old {};
  if (::stat(replaced.c_str(), &old) != 0) return;
  FdGuard fd{::open(fresh.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  struct stat now {};
  if (fd.fd >= 0 && ::fstat(fd.fd, &now) == 0 &&
      ((now.st_mode & 0777) != (old.st_mode & 0777) || now.st_gid != old.st_gid))
    giveMode(fd.fd, old.st_mode, old.st_gid);
}

}  // namespace files_internal

}  // namespace kv
