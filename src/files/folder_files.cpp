#include "files/folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <utility>

#include "base/text.h"
#include "files/company_lock.h"
#include "files/file_calls.h"
#include "files/file_names.h"
#include "files/working_folder.h"
#include "files/folder_files_internal.h"
#include "files/write_keeper.h"

namespace kv {

using namespace files_internal;

namespace {

// The bytes of one file into another, made or emptied first, with the source's permission bits (and its
// group where the user may set it). Each failure keeps the system's reason (a full disk stays a full disk)
// and names the source when it cannot be read, else the target; a target the copy made goes again.
// `fault`: what the faults said of the copy.
void copyContent(const Resolved& from, const Resolved& to, const std::optional<FileFault>& fault) {
  FdGuard in{::open(from.path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0) throw FileError(FileError::Kind::Io, FileOp::Copy, from.name, errno);
  bool made = false;
  FdGuard out{openMaking(to.path, to.name, Making::IfMissingEmptied, FileOp::Copy, made)};
  if (made) writeKeeper().madeFile(to.path);
  giveMode(out.fd, st.st_mode, st.st_gid);
  try {
    copyCall(in.fd, out.fd, from.name, to.name, fault);
    if (::close(std::exchange(out.fd, -1)) != 0) throw FileError(FileError::Kind::Io, FileOp::Copy, to.name, errno);
  } catch (const FileError&) {
    if (out.fd >= 0) ::close(std::exchange(out.fd, -1));
    try {
      if (made) unlinkCall(to.path, to.name);
    } catch (const FileError&) {
      // What the copy left goes with the command's other temporaries: the copy's own failure is the one told.
    }
    throw;
  }
  if (fileCallsTold()) told(FileCall::Kind::Write, to.name, 0, contentOf(to, FileOp::Copy));
}

}  // namespace

namespace files_internal {

std::vector<std::uint8_t> contentOf(const Resolved& r, FileOp op) {
  FdGuard fd{::open(r.path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (fd.fd < 0) throw FileError(FileError::Kind::Io, op, r.name, errno);
  std::vector<std::uint8_t> out;
  std::uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError(FileError::Kind::Io, op, r.name, errno);
    if (n == 0) return out;
    out.insert(out.end(), buf, buf + n);
  }
}

void createEmptyFile(std::string_view name) {
  const Resolved r = resolve(name, FileOp::Open);
  if (r.exists) refused(FileError::Kind::AlreadyExists, FileOp::Open, r.name, "file exists");
  faultPoint(FileOp::Open, r.name);
  bool made = false;
  FdGuard fd{openMaking(r.path, r.name, Making::Only, FileOp::Open, made)};
  writeKeeper().madeFile(r.path);
}

int openForWriting(const fs::path& path, const std::string& name, bool truncate) {
  faultPoint(FileOp::Open, name);
  bool made = false;
  const int fd = openMaking(path, name, truncate ? Making::IfMissingEmptied : Making::IfMissing, FileOp::Open, made);
  if (made) writeKeeper().madeFile(path);
  return fd;
}

void checkOneSpellingEach(std::string_view company) {
  const std::string lock = lockFileName(company);  // found by its one spelling, never through the listing
  std::map<std::string, std::string> listed;        // the first spelling of each name, in byte order
  for (const std::string& name : listFiles(std::string(company) + ".*")) {
    const std::string folded = foldName(name);
    if (folded == lock) continue;
    const auto [first, fresh] = listed.emplace(folded, name);
    if (!fresh)
      throw FileError(FileError::Kind::TwoSpellings, FileOp::Open, first->second, 0, "two spellings of one file", name);
  }
}

}  // namespace files_internal

bool fileExists(std::string_view name) { return resolve(name).exists; }

bool fileIsOpen(std::string_view name) { return isOpenPath(resolve(name).path); }

std::int64_t fileLengthByName(std::string_view name) {
  Resolved r = resolve(name);
  if (!r.exists) return 0;
  if (auto img = liveImage(r.path)) return static_cast<std::int64_t>(img->bytes.size());
  std::error_code ec;
  auto size = fs::file_size(r.path, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

std::int32_t recordCountByName(std::string_view name, int recordLength, std::int32_t maxRecords) {
  std::int64_t n = roundedCount(fileLengthByName(name), recordLength);
  return static_cast<std::int32_t>(std::min<std::int64_t>(n, maxRecords));
}

void deleteFile(std::string_view name) {
  Resolved r = resolve(name, FileOp::Delete);
  if (!r.exists) refused(FileError::Kind::NotFound, FileOp::Delete, r.name);
  if (r.madeLater && writeKeeper().forgets(liveImage(r.path))) return;
  if (isOpenPath(r.path)) refused(FileError::Kind::InUse, FileOp::Delete, r.name, "file is open");
  unlinkCall(r.path, r.name);
}

void deleteFileQuietly(std::string_view name) {
  try {
    if (!name.empty() && fileExists(name)) deleteFile(name);
  } catch (const FileError&) {
  }
}

void renameFile(std::string_view from, std::string_view to) {
  Resolved a = resolve(from, FileOp::Rename);
  if (!a.exists) refused(FileError::Kind::NotFound, FileOp::Rename, a.name);
  Resolved b = resolve(to, FileOp::Rename);
  if (isOpenPath(a.path)) refused(FileError::Kind::InUse, FileOp::Rename, a.name, "file is open");
  if (b.exists && b.path != a.path) refused(FileError::Kind::AlreadyExists, FileOp::Rename, b.name, "file exists");
  fs::path target = workingFolder() / toUtf8(to);
  renameCall(a.path, target, a.name, false, a.name, std::string(to), faultAt(FileOp::Rename, a.name));
}

void replaceFile(std::string_view from, std::string_view to) {
  Resolved a = resolve(from, FileOp::Rename);
  if (!a.exists) refused(FileError::Kind::NotFound, FileOp::Rename, a.name);
  Resolved b = resolve(to, FileOp::Rename);
  if (isOpenPath(a.path)) refused(FileError::Kind::InUse, FileOp::Rename, a.name, "file is open");
  if (isOpenPath(b.path)) refused(FileError::Kind::InUse, FileOp::Rename, b.name, "file is open");
  renameCall(a.path, b.path, b.name, false, a.name, b.name, faultAt(FileOp::Rename, b.name));
}

namespace {

// The names <stem>1.<extension>, <stem>2.<extension>, ... that no file of the folder has, also in other
// letter case, in their order.
class NewNames {
 public:
  NewNames(std::string_view stem, std::string_view extension) : stem_(stem) {
    tail_ += extension;
    for (const std::string& name : listFiles(stem_ + "*" + tail_)) taken_.insert(foldName(name));
  }
  std::string next() {
    for (;;) {
      std::string name = stem_ + std::to_string(++n_) + tail_;
      if (!taken_.count(foldName(name))) return name;
    }
  }

 private:
  std::string stem_;
  std::string tail_ = ".";
  std::set<std::string> taken_;
  long n_ = 0;
};

}  // namespace

std::string newFileName(std::string_view stem, std::string_view extension) { return NewNames(stem, extension).next(); }

std::string renameToNewName(std::string_view from, std::string_view stem, std::string_view extension) {
  Resolved a = resolve(from, FileOp::Rename);
  if (!a.exists) refused(FileError::Kind::NotFound, FileOp::Rename, a.name);
  if (isOpenPath(a.path)) refused(FileError::Kind::InUse, FileOp::Rename, a.name, "file is open");
  NewNames names(stem, extension);
  for (;;) {
    const std::string name = names.next();
    checkName(name, FileOp::Rename);
    const std::optional<FileFault> fault = faultAt(FileOp::Rename, name);
    try {
      renameCall(a.path, workingFolder() / toUtf8(name), name, true, a.name, name, fault);
      return name;
    } catch (const FileError& e) {
      if (e.systemError() != EEXIST) throw;  // else taken meanwhile: the next name
    }
  }
}

void copyFile(std::string_view from, std::string_view to) {
  Resolved a = resolve(from, FileOp::Copy);
  if (!a.exists) refused(FileError::Kind::NotFound, FileOp::Copy, a.name);
  Resolved b = resolve(to, FileOp::Copy);
  if (b.path == a.path) return;
  if (isOpenPath(b.path)) refused(FileError::Kind::InUse, FileOp::Copy, b.name, "file is open");
  if (auto img = liveImage(a.path); img && writeKeeper().holds(*img))
    refused(FileError::Kind::InUse, FileOp::Copy, a.name, "file has writes not on disk yet");
  copyContent(a, b, faultAt(FileOp::Copy, b.name));
}

namespace files_internal {

void backUpAs(std::string_view from, std::string_view to) {
  const Resolved a = resolve(from, FileOp::Copy);
  if (!a.exists) refused(FileError::Kind::NotFound, FileOp::Copy, a.name);
  const Resolved b = resolve(to, FileOp::Copy);
  if (b.exists) refused(FileError::Kind::AlreadyExists, FileOp::Copy, b.name, "file exists");
  if (auto img = liveImage(a.path); img && writeKeeper().holds(*img))
    refused(FileError::Kind::InUse, FileOp::Copy, a.name, "file has writes not on disk yet");
  // The old file is about to lose its name to its new content and is never written again: a second name
  // keeps it as it is, without reading and writing it all. A file system without such names gets a copy.
  // A live name that is a link gives the file it leads to that second name, never the link itself, whose
  // file may change under the backup.
  const std::optional<FileFault> fault = faultAt(FileOp::Copy, b.name);
  try {
    if (fault) throw FileError(FileError::Kind::Io, FileOp::Copy, b.name, fault->error);
    linkCall(a.path, b.path, a.name, b.name);
    writeKeeper().madeFile(b.path);
    return;
  } catch (const FileError& e) {
    const int error = e.systemError();
    if (error != EPERM && error != EOPNOTSUPP && error != EXDEV && error != EMLINK && error != ENOSYS) throw;
  }
  copyContent(a, b, std::nullopt);
}

}  // namespace files_internal

std::vector<std::string> listFiles(std::string_view pattern) {
  std::string want = foldName(pattern);
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(workingFolder(), ec)) {
    std::error_code ec2;
    if (!entry.is_regular_file(ec2)) continue;
    auto converted = fromUtf8(entry.path().filename().string());
    if (!converted) continue;
    if (globMatch(want, foldName(*converted))) out.push_back(*converted);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string diskName(std::string_view name) { return resolve(name).name; }

void syncFileByName(std::string_view name) {
  Resolved r = resolve(name, FileOp::Flush);
  if (!r.exists) refused(FileError::Kind::NotFound, FileOp::Flush, r.name);
  FdGuard fd{::open(r.path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (fd.fd < 0) throw FileError(FileError::Kind::Io, FileOp::Flush, r.name, errno);
  syncCall(fd.fd, r.name);
}

void syncFolder(std::string_view company) {
  const std::string name = ".";
  auto named = [company](const FileError& e) {
    std::string folder = pathName(workingFolder());
    if (!company.empty()) {
      folder += '/';
      folder += company;
      folder += ".*";
    }
    return FileError(e.kind(), FileOp::FlushFolder, folder, e.systemError());
  };
  FdGuard fd{::open(workingFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (fd.fd < 0) throw named(FileError(FileError::Kind::Io, FileOp::Flush, name, errno));
  try {
    syncCall(fd.fd, name);
  } catch (const FileError& e) {
    // Some file systems cannot flush a folder at all; what they did is all there is to have.
    if (e.systemError() != EINVAL && e.systemError() != ENOTSUP) throw named(e);
  }
}

}  // namespace kv
