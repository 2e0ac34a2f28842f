#include "files/company_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>

#include "base/text.h"
#include "files/file_calls.h"
#include "files/file_error.h"
#include "files/file_faults.h"
#include "files/file_names.h"
#include "files/working_folder.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

constexpr int kNoLock = -1;  // the folder goes without the lock

struct Held {
  int fd = kNoLock;      // the lock file's, locked
  int dataFd = kNoLock;  // the product file's, locked past its end (kDataLockAt)
  std::string dataPath;  // the product file's path, as the folder listed it when it was locked
  int holders = 0;
  bool withoutLocks = false;  // the disk keeps no locks: the company is used without them
  bool lost = false;          // another program took the company from under a lock file removed or replaced
};

struct Locks {
  std::map<std::string, Held> held;               // by the lock file's path
  std::map<std::string, LeftAs> unfinished;  // the companies left for the next opening, by lock path
  CompanyLock session;
  std::string sessionCompany;
};

// Never destroyed: an image that outlives the program's end still lets its lock go.
Locks& locks() {
  static Locks* l = new Locks;
  return *l;
}

std::string keyOf(std::string_view company) {
  return (workingFolder() / toUtf8(lockFileName(company))).lexically_normal().string();
}

bool sameFile(int fd, const std::string& path) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[noreturn]] void unusable(const std::string& lockName, int error, FileOp op = FileOp::Open) {
  throw FileError(FileError::Kind::LockUnusable, op, lockName, error);
}

// Never through a link (a link could lead out of the folder, or make a file there); never waiting on
// what is not a plain file.
constexpr int kLockOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

struct LockFile {
  int fd = kNoLock;
  bool made = false;  // by this call
  int readOnly = 0;   // why it is open for reading only (EACCES, EROFS), else 0
};

// The lock file, opened for locking, and made when it is not there, readable and writable by every user
// whatever the umask: it holds nothing, and every user who may open the company must be able to lock it.
// Where it cannot be written, it is opened for reading, to learn whether another program holds it. Nothing
// (kNoLock) only on a read-only file system where the file is not there to lock.
LockFile openLockFile(const std::string& path, const std::string& lockName) {
  for (;;) {
    LockFile f;
    f.fd = ::open(path.c_str(), O_RDWR | kLockOpen);
    if (f.fd < 0 && (errno == EACCES || errno == EROFS)) {
      const int why = errno;
      f.fd = ::open(path.c_str(), O_RDONLY | kLockOpen);
      if (f.fd >= 0) f.readOnly = why;
    }
    if (f.fd < 0 && errno == ENOENT) {
      f.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kLockOpen, 0666);
      if (f.fd < 0 && errno == EEXIST) continue;  // another program made it meanwhile
      if (f.fd < 0 && errno == EROFS) return {};
      // Not there, and not to be made: the folder cannot be written, the disk is full or failing.
      if (f.fd < 0) throw FileError(FileError::Kind::LockNotMade, FileOp::Open, lockName, errno);
      f.made = true;
      // Whatever the umask left it (giveMode: a mode that cannot be set refuses another user, which is safe).
      files_internal::giveMode(f.fd, 0666);
    }
    if (f.fd < 0) unusable(lockName, errno);
    // Opened, a folder or a device, a pipe or a socket is still no file to lock.
    struct stat st {};
    const int error = ::fstat(f.fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : ENXIO;
    if (error != 0) {
      ::close(f.fd);
      unusable(lockName, error);
    }
    return f;
  }
}

// A lock of the whole file, for writing: the system's open-file-description lock, which a file server (NFS,
// Samba) and its clients see as the same kind of lock as the POSIX locks they take themselves. A kernel
// that does not offer it (EINVAL, before Linux 3.15) gets the classic POSIX lock, which belongs to the
// process and goes when any descriptor of the file closes: safe here, as the program holds one descriptor
// per lock file and opens it nowhere else. Returns 0 or the errno.
int lockCall(int fd, int command, int classic, struct flock& lock) {
  lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  int done = ::fcntl(fd, command, &lock);
  if (done != 0 && errno == EINVAL) done = ::fcntl(fd, classic, &lock);
  return done == 0 ? 0 : errno;
}

// The disk is a network file system's (NFS, Samba and the others), which passes a lock to its server.
bool onANetworkDisk(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
    case 0x00C36400:  // Ceph
    case 0x01021997:  // 9P
    case 0x01161970:  // GFS2
    case 0x7461636F:  // OCFS2
      return true;
    default:
      return false;
  }
}

// What a lock call says of a disk that keeps no locks at all. A local disk that says so is known to keep
// none, and goes without them; a network disk that says so may keep them for the other desks (an NFS
// client whose lock service is down), and its company is refused.
bool keepsNoLocks(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

// Earlier builds of the program locked with flock, which on a local disk does not meet the lock above: a
// desk still on such a build and a desk on this one would both take the company. So this one takes a flock
// on the same descriptor too, wherever the file system keeps flock locks itself; a network file system
// passes them to its server as the same kind of lock as the one above (or not at all), so there the one
// lock is enough, as it is on a disk that offers no flock (where no earlier build could lock either).
// Returns 0, or the errno (EAGAIN: another program holds it).
int flockCall(int fd) {
  if (onANetworkDisk(fd)) return 0;
  const int done = ::flock(fd, LOCK_EX | LOCK_NB);
  if (done == 0) return 0;
  if (errno == EWOULDBLOCK) return EAGAIN;
  return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL ? 0 : errno;
}

struct Taken {
  int fd = kNoLock;
  bool byAnother = false;     // another program holds the lock
  bool withoutLocks = false;  // the disk keeps no locks
};

// Takes the lock at `path` at once, or learns that another program holds it. The lock file is removed
// while the lock is still held, so a program that opened it meanwhile finds, once it has the lock, that its
// file is no longer the one the name leads to, and tries again. Throws FileError (LockUnusable,
// LockNotMade) naming `lockName`: a lock call's own failure as FileOp::Lock.
Taken takeLock(const std::string& path, const std::string& lockName) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const LockFile f = openLockFile(path, lockName);
    if (f.fd == kNoLock) return {};
    struct flock lock {};
    int error = 0;
    FileOp op = FileOp::Lock;
    bool network = onANetworkDisk(f.fd);
    if (const std::optional<FileFault> fault = files_internal::faultOf(FileOp::Lock, lockName)) {
      error = fault->error;
      network = network || fault->networkDisk;
    } else if (!f.readOnly) {
      error = lockCall(f.fd, F_OFD_SETLK, F_SETLK, lock);
      if (error == EACCES) error = EAGAIN;  // how the classic lock may say that another holds it
      if (error == 0) error = flockCall(f.fd);
    } else {
      // A write lock needs a descriptor open for writing: this user can only ask whether another program
      // holds it. When none does, a read-only file system, where no program writes, goes without the
      // lock; elsewhere the company is refused (the file is to be removed, or made writable by all): a
      // lock file this program does not hold is never removed.
      error = lockCall(f.fd, F_OFD_GETLK, F_GETLK, lock);
      if (error == 0) error = lock.l_type != F_UNLCK ? EAGAIN : flockCall(f.fd);
      if (error == 0) {
        error = f.readOnly;
        op = FileOp::Open;
      }
    }
    if (error == 0) {
      if (sameFile(f.fd, path)) return {f.fd};
      ::close(f.fd);
      continue;
    }
    const bool held = error == EAGAIN;
    const bool noLocks = op == FileOp::Lock && keepsNoLocks(error) && !network;
    // A file this call made goes again, unless another program has taken it meanwhile: only a program that
    // holds both locks removes a lock file (or, where the disk keeps none, the one that made it).
    if (f.made && !held && sameFile(f.fd, path)) ::unlink(path.c_str());
    ::close(f.fd);
    if (held) return {kNoLock, true};
    if (error == EROFS) return {};  // nothing can be written there
    if (noLocks) return {kNoLock, false, true};
    unusable(lockName, error, op);
  }
  return {kNoLock, true};  // the lock keeps changing hands
}

// The company's product file is locked too, past any byte a program reads or writes (the Windows program
// among them, through a file server): its lock file may be removed or replaced by anyone who may write the
// folder, but the product file goes only with its data. A second program of this build is refused the
// company while the first holds either; the first takes its lock file again at its next command (keepHeld).
// Only an open-file-description lock is taken, which no other descriptor of the file lets go.
constexpr off_t kDataLockAt = off_t{1} << 40;

struct DataTaken {
  int fd = kNoLock;
  bool byAnother = false;
  std::string path;
};

// Locks the company's product file where it is there (a new company has none yet); a product file that
// cannot be opened or locked is opened and refused by its own opening, and goes without this lock.
DataTaken takeDataLock(std::string_view company) {
  const std::optional<fs::path> path = files_internal::listedPath(std::string(company) + ".DAT");
  if (!path) return {};
  struct flock lock {};
  lock.l_type = F_WRLCK;
  int fd = ::open(path->c_str(), O_RDWR | kLockOpen);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) {
    // A user who may only read it can only be kept off, and keep others off, as a reader.
    fd = ::open(path->c_str(), O_RDONLY | kLockOpen);
    lock.l_type = F_RDLCK;
  }
  if (fd < 0) return {};
  lock.l_whence = SEEK_SET;
  lock.l_start = kDataLockAt;
  lock.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return {fd, false, path->string()};
  const int error = errno;
  ::close(fd);
  return {kNoLock, error == EAGAIN || error == EACCES, {}};
}

// Locks the product file its name leads to now in place of the one `h` holds (none at first, or none there
// yet); false, holding what it held, where another program holds it.
bool relockData(Held& h, std::string_view company) {
  const DataTaken again = takeDataLock(company);
  if (again.byAnother) return false;
  if (h.dataFd != kNoLock) ::close(h.dataFd);
  h.dataFd = again.fd;
  h.dataPath = again.path;
  return true;
}

// Only a program that holds every lock the file system takes removes the lock file, which it does while it
// still holds them: never one whose name leads to another file now.
void letGo(const std::string& path, int fd, int dataFd = kNoLock) {
  if (dataFd != kNoLock) ::close(dataFd);
  if (fd == kNoLock) return;
  if (sameFile(fd, path)) ::unlink(path.c_str());
  ::close(fd);
}

FileError lostError(std::string_view company, int error = 0, std::string_view detail = {}) {
  return FileError(FileError::Kind::LockLost, FileOp::Lock, lockFileName(company), error,
                   detail.empty() ? std::string_view("the company's lock was taken by another program") : detail);
}

}  // namespace

std::string companyOfFile(std::string_view fileName) {
  return files_internal::foldName(fileName.substr(0, std::min(fileName.find('.'), fileName.size())));
}

// Named as the layer matches names, so that every spelling of a company's name takes the one lock.
std::string lockFileName(std::string_view company) { return files_internal::foldName(company) + ".~LCK"; }

CompanyLock::CompanyLock(std::string_view company) {
  if (locks().unfinished.count(keyOf(company)))
    throw FileError(FileError::Kind::Unfinished, FileOp::Open, std::string(company) + ".DAT", 0,
                    "a command of the company is completed at its next opening");
  take(company);
}

CompanyLock::CompanyLock(std::string_view company, EvenUnfinished) { take(company); }

CompanyLock CompanyLock::forRecovery(std::string_view company) { return CompanyLock(company, EvenUnfinished{}); }

void CompanyLock::take(std::string_view company) {
  const std::string key = keyOf(company);
  auto it = locks().held.find(key);
  const auto locked = [&] {
    return FileError(FileError::Kind::Locked, FileOp::Open, std::string(company) + ".DAT", 0,
                     "the company is open in another program");
  };
  if (it == locks().held.end()) {
    const Taken taken = takeLock(key, lockFileName(company));
    if (taken.byAnother) throw locked();
    Held held;
    held.fd = taken.fd;
    held.withoutLocks = taken.withoutLocks;
    if (taken.fd != kNoLock && !relockData(held, company)) {
      // Its lock file was taken from under the program that holds it: this program made it anew, and
      // removes it again, so that the holder finds its name free at its next command.
      letGo(key, taken.fd);
      throw locked();
    }
    it = locks().held.emplace(key, held).first;
  } else if (it->second.lost) {
    throw lostError(company);
  } else if (it->second.fd != kNoLock && it->second.dataFd == kNoLock && !relockData(it->second, company)) {
    // A new company's product file is locked once it is there, unless another program has taken it.
    it->second.lost = true;
    throw lostError(company);
  }
  ++it->second.holders;
  key_ = key;
}

CompanyLock::~CompanyLock() { release(); }

CompanyLock::CompanyLock(CompanyLock&& other) noexcept : key_(std::move(other.key_)) { other.key_.clear(); }

CompanyLock& CompanyLock::operator=(CompanyLock&& other) noexcept {
  if (this != &other) {
    release();
    key_ = std::move(other.key_);
    other.key_.clear();
  }
  return *this;
}

bool CompanyLock::held() const {
  if (key_.empty()) return false;
  const auto it = locks().held.find(key_);
  return it != locks().held.end() && it->second.fd != kNoLock;
}

void CompanyLock::release() {
  if (key_.empty()) return;
  auto it = locks().held.find(key_);
  if (it != locks().held.end() && --it->second.holders == 0) {
    letGo(it->first, it->second.fd, it->second.dataFd);
    locks().held.erase(it);
  }
  key_.clear();
}

void keepHeld(std::string_view company) {
  const std::string key = keyOf(company);
  const auto it = locks().held.find(key);
  if (it == locks().held.end() || it->second.fd == kNoLock) return;
  Held& h = it->second;
  if (h.lost) throw lostError(company);
  try {
    if (!sameFile(h.fd, key)) {
      const Taken again = takeLock(key, lockFileName(company));
      if (again.fd == kNoLock) {
        h.lost = true;
        throw lostError(company);
      }
      ::close(h.fd);  // the file its name no longer leads to: not this program's to remove
      h.fd = again.fd;
    }
    // The product file a whole-file job has put in place since, or a new company's first.
    if ((h.dataFd == kNoLock || !sameFile(h.dataFd, h.dataPath)) && !relockData(h, company)) {
      h.lost = true;
      throw lostError(company);
    }
  } catch (const FileError& e) {
    if (e.kind() == FileError::Kind::LockLost) throw;
    // A lock file that cannot be used any more (a folder put in its place): the company cannot be kept.
    h.lost = true;
    throw lostError(company, e.systemError(), e.what());
  }
}

bool lockLost(std::string_view company) {
  const auto it = locks().held.find(keyOf(company));
  return it != locks().held.end() && it->second.lost;
}

bool goesWithoutLocks(std::string_view company) {
  const auto it = locks().held.find(keyOf(company));
  return it != locks().held.end() && it->second.withoutLocks;
}

void holdSession(std::string_view company, CompanyLock lock) {
  locks().session = std::move(lock);
  locks().sessionCompany = upperCase(company);
}

void leaveSession() {
  locks().session = CompanyLock();
  locks().sessionCompany.clear();
}

std::string sessionCompany() { return locks().sessionCompany; }

// Left again before the opening (a command of the session that finds what another left), it is what the
// opening will make of it now.
void leaveUnfinished(std::string_view company, LeftAs left) { locks().unfinished[keyOf(company)] = left; }

void unfinishedCompleted(std::string_view company) { locks().unfinished.erase(keyOf(company)); }

bool isUnfinished(std::string_view company) { return locks().unfinished.count(keyOf(company)) != 0; }

std::optional<LeftAs> leftUnfinished(std::string_view company) {
  const auto it = locks().unfinished.find(keyOf(company));
  if (it == locks().unfinished.end()) return std::nullopt;
  return it->second;
}

BackupsHold::BackupsHold() : path_(keyOf(files_internal::kBackupStem)) {
  const std::string name = lockFileName(files_internal::kBackupStem);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    Taken taken;
    try {
      taken = takeLock(path_, name);
    } catch (const FileError& e) {
      throw FileError(FileError::Kind::Io, FileOp::Open, name, e.systemError(), e.what());
    }
    if (!taken.byAnother) {
      fd_ = taken.fd;  // none where the disk keeps no locks
      return;
    }
    if (std::chrono::steady_clock::now() >= until)
      throw FileError(FileError::Kind::Io, FileOp::Open, name, EAGAIN, "another program keeps the backups");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

BackupsHold::~BackupsHold() { letGo(path_, fd_); }

}  // namespace kv
