// Faults for tests: a disk that fails where a test says, and a record of what the layer did to the disk.
//
// The layer asks the installed faults once for each operation it makes on the disk, where the operation
// begins: the open of a file (and the read of its content at that open), each record write, each flush,
// cut, deletion, rename, copy and second name, and each lock call on a company's lock file. `fileName` is
// the name the FileError would carry ("." for a flush of the working folder); `record` is the record number
// of a write, else 0. An operation made of several system calls is asked once, before the first of them.
//
// A fault refuses the operation (nothing of it is made; the layer reports `error` as the system's refusal),
// or, for a write, a flush, a rename or a copy, lets it fail inside the system, so that the layer's own
// handling of the failure runs: a write or a copy reaches the file in its first `written` bytes only (a
// short write) and the call after them fails with `error`; a flush is made and fails; a rename fails having
// renamed nothing. A lock call that is refused fails with `error` as the system's lock call would, on a
// network file system's disk where `networkDisk` says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/file_error.h"

namespace kv {

struct FileFault {
  int error = 0;
  bool inCall = false;
  std::size_t written = 0;
  bool networkDisk = false;
};
// A call the layer made that changed the folder or a file, told after it succeeded (a write also when it
// stopped short, with what reached the file), so that a test can replay a command's calls as a power cut
// would leave them: what no flush covered may be lost, and the folder's entries (new files, renames,
// deletions) survive in their order up to the last flush of the folder.
struct FileCall {
  enum class Kind { Create, Write, Truncate, Flush, Rename, Delete, FlushFolder, Link };
  Kind kind = Kind::Write;
  std::string name;                     // the file, by its name on disk (Windows-1254)
  std::string to;                       // Rename: the new name; Link: the second name
  std::int64_t at = 0;                  // Write: the offset; Truncate: the new length
  std::span<const std::uint8_t> bytes;  // Write: what was written (valid during the call only)
};
class FileFaults {
 public:
  virtual ~FileFaults() = default;
  virtual std::optional<FileFault> fail(FileOp op, std::string_view fileName, std::int32_t record) = 0;
  virtual void made(const FileCall&) {}
};
// Installs faults (null removes them); the layer does not own them.
void setFileFaults(FileFaults* faults);

namespace files_internal {

// What the installed faults say of an operation about to begin; nothing where none are installed.
std::optional<FileFault> faultOf(FileOp op, std::string_view fileName, std::int32_t record = 0);
// Some faults are installed, to be told what the layer does.
bool faultsInstalled();
// Tells the installed faults what was done.
void tellFaults(const FileCall& call);

}  // namespace files_internal

}  // namespace kv
