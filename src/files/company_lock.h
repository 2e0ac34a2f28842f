// A company belongs to one program at a time. The program holds a company's lock for its whole session
// on it (from the start-up dialog's OK until it leaves the company), and besides while it holds any file of
// the company open, while a command on its files runs, and while a replacement reads and replaces them; a
// second program (a second start, another user's desk on a shared folder) is refused the company until
// then. The program's own holds on its own company never conflict: the lock is counted, and it goes when
// the last holder lets it go.
//
// The lock is an advisory write lock of the system on the whole of "<company>.~LCK" in the working folder:
// an open-file-description lock (fcntl F_OFD_SETLK), of the kind a file server's own locks and its clients'
// are, so that programs on the desk that shares a folder and on the desks that reach it over NFS or Samba
// meet the same lock (a kernel without it gets the classic POSIX lock). The file is made readable and
// writable by every user and is never reached through a link. The system lets the lock go when the
// program ends in any way; the file may outlive a killed program, which is harmless: the next program
// takes the lock on it. A lock file that is there but cannot be opened or locked (a folder, a link, one the
// user may not read, or may only read while no program holds it, a lock call that fails) refuses the
// company (Kind::LockUnusable; a lock call's failure with FileOp::Lock), and so does one that is not there
// and cannot be made (Kind::LockNotMade: a folder the user may not write, a full disk). Only a read-only
// file system, and a local disk whose lock calls say that it keeps no locks, go without the lock; then
// nothing is left behind and the lock is not held (goesWithoutLocks tells the second, for the opening to
// say). A network disk whose lock calls fail so (an NFS client whose lock service is down) is refused: its
// other desks may lock.
//
// Anyone who may write the folder may remove or replace the lock file under a program that holds it. So
// the program also locks the company's product file, which goes only with its data, past its end; a second
// program is refused the company while the first holds either lock. Before each command the holder looks
// again (keepHeld): a lock file that its name no longer leads to is taken again, and so is a product file
// put in place since; where another program has taken the company meanwhile (a build that knows no product
// file's lock), the command is refused (Kind::LockLost), nothing more is written, and the program leaves
// the company.
//
// A company whose command could not be completed at run time (its renames failed after the point of no
// return) is left for the next opening: its files are not opened again, and no command runs on them, until
// the recovery has completed the command (see recoverInterruptedCommand, command_recovery.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The company a file of the working folder belongs to: its name up to the first point, folded as the layer
// matches names ("klvr952.dat", "KLVR952.DAT.~new1" -> "KLVR952").
std::string companyOfFile(std::string_view fileName);
// The name of a company's lock file.
std::string lockFileName(std::string_view company);

class CompanyLock {
 public:
  CompanyLock() = default;
  // Takes the company's lock, or joins the program's own hold of it. Throws FileError: Kind::Locked when
  // another program holds it, Kind::LockUnusable when its lock file cannot be used, Kind::LockNotMade when it
  // is not there and cannot be made, Kind::Unfinished when a command of it waits for the next opening.
  explicit CompanyLock(std::string_view company);
  // The lock of a company also while a command of it waits for the next opening: what the opening holds to
  // put the company right, and the session it opens. Throws FileError as the constructor, but for
  // Kind::Unfinished.
  static CompanyLock forRecovery(std::string_view company);
  ~CompanyLock();
  CompanyLock(CompanyLock&& other) noexcept;
  CompanyLock& operator=(CompanyLock&& other) noexcept;
  CompanyLock(const CompanyLock&) = delete;
  CompanyLock& operator=(const CompanyLock&) = delete;

  // The system's lock is held: false for an empty lock and where the folder goes without the lock.
  bool held() const;

 private:
  struct EvenUnfinished {};
  CompanyLock(std::string_view company, EvenUnfinished);
  void take(std::string_view company);
  void release();
  std::string key_;
};

// Before a command of the company writes: the program still holds it. A lock file removed or replaced since
// is taken again, and the product file that a whole-file job has put in place since is locked; throws
// FileError (Kind::LockLost, naming the lock file) where another program has taken the company, or its lock
// file cannot be used any more: the program has lost the company, and leaves it (lockLost).
void keepHeld(std::string_view company);
// The program lost the company's lock while it held it: it writes nothing more, and leaves the company.
bool lockLost(std::string_view company);
// The program holds the company on a disk that keeps no locks: nothing keeps a second program off it.
bool goesWithoutLocks(std::string_view company);

// The program's session on a company: `lock` is kept until the program leaves the company (it returns to
// the start-up dialog, or ends), whatever windows come and go. A new session ends the one before.
void holdSession(std::string_view company, CompanyLock lock);
void leaveSession();
// The company of the session; empty outside one.
std::string sessionCompany();

// The backups "952KLVR.*" are shared by every company of the folder: the steps of a command onto them are
// made under this hold of the whole folder, a lock as the company's on "952KLVR.~LCK" (no company can have
// that name), so that the backups are always one command's set. It waits a few seconds at most for another
// program's hold, which lasts only as long as its renames; a failure to take it throws FileError naming the
// file. Where the folder goes without locks, so does the hold.
class BackupsHold {
 public:
  BackupsHold();
  ~BackupsHold();
  BackupsHold(const BackupsHold&) = delete;
  BackupsHold& operator=(const BackupsHold&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

// What the next opening of a company left unfinished makes of its files, as the program knew it when it left
// the company: the command completed there, or put back, or either, as the opening finds the side files (and
// where it finds none, the command's work stayed, or never reached the files).
enum class LeftAs { Completed, PutBack, EitherOrKept, EitherOrPutBack };
// A command of the company is left for the next opening: its files are refused until then.
void leaveUnfinished(std::string_view company, LeftAs left);
// The recovery has completed the company's command.
void unfinishedCompleted(std::string_view company);
// A command of the company, in the working folder, waits for its next opening.
bool isUnfinished(std::string_view company);
// How it was left; nothing when no command of it waits.
std::optional<LeftAs> leftUnfinished(std::string_view company);

}  // namespace kv
