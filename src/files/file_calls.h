// Inside the file layer, its lowest floor: the system calls that change a file or the working folder, each
// made in one place (file_calls.cpp), on what the system says of a file (file_access.h), the faults of the
// tests (file_faults.h), the errors and the working folder. Nothing here reaches up: what a running command
// must know of a call (a file made, a second name given) its caller tells the command's keeper
// (write_keeper.h). The company lock keeps its own calls on its lock files (company_lock.cpp).
//
// Every call that fails throws a FileError (Kind::Io, with the system's errno) naming the file as the
// program names it; a caller that goes on after some failure (a second name a file system does not give, a
// name that is taken) catches it and looks at its errno.
//
// The faults are asked once for each operation, where it begins (file_faults.h): a call that is an
// operation of its own asks them itself (a record's write, a flush, a cut, a deletion), and the function
// that begins an open, a second name, a copy or a rename asks them before the call it makes, so that a
// refusal is thrown there, before its own handling of a failure, and a failure inside the system reaches the
// call (`fault`); the calls an operation is made of are not asked again. Each call that changed something
// tells the faults what it did.
//
// Nothing outside the file layer includes this.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "files/file_error.h"
#include "files/file_faults.h"

namespace kv::files_internal {

namespace fs = std::filesystem;

// Asks the faults about an operation of `op` on `name`: a refusal is thrown; a fault to fail inside the
// system is returned, for the one place that makes the call.
std::optional<FileFault> faultAt(FileOp op, const std::string& name, std::int32_t record = 0);
// An operation that the faults can only refuse: one meant to fail inside the system is refused all the same.
void faultPoint(FileOp op, const std::string& name);
// Some faults are installed, to be told what the layer does.
bool fileCallsTold();
// Tells the faults what was done.
void told(FileCall::Kind kind, const std::string& name, std::int64_t at = 0,
          std::span<const std::uint8_t> bytes = {}, const std::string& to = {});

// Writes all of `data` at `offset` of an open descriptor, as `name` (`record`: the record it holds, for the
// faults). Where it stops short, what reached the file is in `*written` before it throws (Write).
void writeAll(int fd, const std::string& name, std::int64_t offset, std::span<const std::uint8_t> data,
              std::int32_t record = 0, std::size_t* written = nullptr);
// Brings a descriptor's file to stable storage; throws FileError (Flush).
void syncCall(int fd, const std::string& name);
// Cuts or extends a file to `length`; throws FileError (Write).
void truncateCall(int fd, const std::string& name, std::int64_t length);
// The one place a file of the folder is made: opened for reading and writing, made where it is not there
// (`IfMissing`; emptied where it is, with `IfMissingEmptied`), or only made (`Only`: EEXIST where it is
// there). A file it makes gets what the folder's users need (shareAsTheFolder) and is told to the faults
// (Create); a file it empties is told (Truncate). Sets `made`; returns the descriptor; throws FileError
// (`op`): another user's file that the folder's group may not write as Kind::OtherUsersFile (openRefused).
enum class Making { IfMissing, IfMissingEmptied, Only };
int openMaking(const fs::path& path, const std::string& name, Making how, FileOp op, bool& made);
// Gives the file `from` the second name `to` (never the link itself, where `from` is one); throws FileError
// (Copy) naming `toName`.
void linkCall(const fs::path& from, const fs::path& to, const std::string& fromName, const std::string& toName);
// Copies the content of descriptor `in` into `out`, by the system where the file system can, else through a
// buffer; `fault` (asked by the caller, as a copy) lets its first `written` bytes through and fails. Throws
// FileError (Copy) naming `fromName` when the source cannot be read, else `toName`.
void copyCall(int in, int out, const std::string& fromName, const std::string& toName,
              const std::optional<FileFault>& fault);
// Removes a file of the folder; throws FileError (Delete).
void unlinkCall(const fs::path& path, const std::string& name);
// Renames `fromName` onto `toName` within the folder, replacing it unless `keepExisting` (then EEXIST where
// it is there); the FileError (Rename) names `name`. `fault` (asked by the caller, as a rename of `name`)
// fails it having renamed nothing, as the system's rename is all or nothing.
void renameCall(const fs::path& from, const fs::path& to, const std::string& name, bool keepExisting,
                const std::string& fromName, const std::string& toName, const std::optional<FileFault>& fault);

// The modes of the folder's files: who may read and write a file the layer makes, and what a file put in
// place of another takes of it. A mode or a group that cannot be set is no failure: the others are then
// refused the file, which is safe.
//
// A file the layer has just made (its descriptor) gets what the folder's users need: what the user's umask
// left it, and read and write for the group, or for every user, where the folder lets that class write in
// it (a group folder 2775 gives 0664, a 1777 or 0777 folder 0666). Those who may make files in the folder
// are the users it is shared with: where they may also rename and remove the files, they could put any
// content under a file's name anyway, and this grants nothing new; where the sticky bit keeps each file its
// owner's, they still work on the company, saving into its files. A folder that only its owner may write
// keeps what the umask gave. The rule is newFileMode (working_folder.h), which the reports and workbooks
// take too. It only ever adds rights, so it also gives a file that was copied in by hand what the folder
// gives the files the layer makes.
void shareAsTheFolder(int fd);
// Gives a descriptor's file the permission bits of `mode` (set-id bits are never carried: a data file is no
// program), and the group `group` first where the user may set it (a change of group may clear bits that the
// mode then sets); a group of -1 keeps the file's.
void giveMode(int fd, mode_t mode, gid_t group = static_cast<gid_t>(-1));
// A replacement's new file `fresh` takes the permission bits of the file it replaces, and its group where the
// user may set it; nothing when either is not there.
void takeModeOf(const fs::path& fresh, const fs::path& replaced);

// Closes a descriptor unless released.
struct FdGuard {
  int fd;
  ~FdGuard();
};

}  // namespace kv::files_internal
