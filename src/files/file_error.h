// How the file layer tells a failure: what it was doing, on which file, and why.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

// What the layer was doing when a file failed.
enum class FileOp {
  Open,     // opening or creating a file, or finding it by name
  Read,     // reading a file's content into memory, or a record outside the file's range
  Write,    // writing a record
  Flush,    // bringing a file to stable storage
  FlushFolder,  // bringing the working folder's entries (files made, renamed, removed) to stable storage
  Delete,
  Rename,   // renaming, or moving a new file onto a name
  Copy,
  Lock,     // locking a company's lock file, or its product file, for the program's session
  NotOpen,  // a record operation on a file number or handle with no file open
};

class FileError : public std::runtime_error {
 public:
  enum class Kind {
    NotFound,         // no such file
    InUse,            // the program holds the file open (delete, rename, copy onto it)
    AlreadyExists,    // rename onto an existing name
    Io,               // the system refused a read or write
    BadRecordNumber,  // a record number outside what the file allows
    BadFileNumber,    // no file open on that number, or the number is taken
    BadName,          // a name that cannot be a file of the working folder
    Locked,           // another program has the company open (CompanyLock)
    LockUnusable,     // the company's lock file cannot be opened or locked: the company is refused
    LockNotMade,      // the company's lock file is not there and cannot be made: the company is refused
    LockLost,         // the company's lock file was removed or replaced while the program held the company, and
                      // another program holds the company now, or it cannot be locked again: nothing more is
                      // written, and the program leaves the company
    Unfinished,       // a command of the company waits to be completed when the company is next opened
    SideFileDamaged,  // a side file of an interrupted command is damaged: nothing applied, kept as keptAs()
    SideFileForeign,  // a side file does not fit the files as they are: nothing applied, kept as keptAs()
    OtherUsersCommand,  // a command of another user (byUser()) was cut short, and only that user's program may
                        // put it right: another user's files in a folder whose sticky bit keeps them theirs
    OtherUsersFile,     // a file of another user (byUser()) that this user may not write, in a folder shared by a
                        // group whose write the file lacks: copied in by hand, it kept its owner's umask
    TwoSpellings,       // the folder lists the file under two spellings of one name (fileName(), otherSpelling()):
                        // two copies that Windows would have kept as one file
  };
  // systemError: the errno of the system call that failed, 0 when the layer itself refused. detail: for
  // the log (what()); the system's text of systemError when empty. keptAs: the name a side file that
  // could not be applied was kept under, or the other spelling (TwoSpellings). byUser: the user whose command
  // it was (OtherUsersCommand), or whose file it is (OtherUsersFile).
  FileError(Kind kind, FileOp op, std::string fileName, int systemError = 0, std::string_view detail = {},
            std::string keptAs = {}, std::string byUser = {});
  Kind kind() const { return kind_; }
  FileOp op() const { return op_; }
  int systemError() const { return systemError_; }
  // The file concerned, as the program names it (Windows-1254); empty for a bare file number that has no
  // file open.
  const std::string& fileName() const { return fileName_; }
  const std::string& keptAs() const { return keptAs_; }
  const std::string& otherSpelling() const { return keptAs_; }
  const std::string& byUser() const { return byUser_; }

 private:
  Kind kind_;
  FileOp op_;
  int systemError_;
  std::string fileName_;
  std::string keptAs_;
  std::string byUser_;
};

}  // namespace kv
