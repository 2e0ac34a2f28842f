/*
 * Builds the log text that a FileError carries as what(): the operation becomes an English phrase,
 * which is joined with the quoted file name and a reason, and the result is handed to
 * std::runtime_error.
 */
#include "files/file_error.h"

#include <cstring>
#include <utility>

namespace kv {

namespace {

const char* opText(FileOp op) {
  switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Read: return "read";
    case FileOp::Write: return "write";
    case FileOp::Flush: return "flush";
    case FileOp::FlushFolder: return "flush the folder of";
    case FileOp::Delete: return "delete";
    case FileOp::Rename: return "rename";
    case FileOp::Copy: return "copy";
    case FileOp::Lock: return "lock";
    case FileOp::NotOpen: break;
  }
  // Reached for NotOpen, and for any value outside the listed operations.
  return "use";
}

std::string describe(FileOp op, const std::string& fileName, int systemError, std::string_view detail) {
  std::string what = std::string("cannot ") + opText(op) + " \"" + fileName + "\": ";
  if (!detail.empty()) return what + std::string(detail);
  // The reason is chosen in order: detail, then the system's text for systemError, then "not open"
  // for NotOpen, and otherwise "refused".
  return what + (systemError ? std::strerror(systemError) : op == FileOp::NotOpen ? "not open" : "refused");
}

}  // namespace

// The base class is built before the members, so describe reads fileName before it is moved into
// fileName_.
FileError::FileError(Kind kind, FileOp op, std::string fileName, int systemError, std::string_view detail,
                     std::string keptAs, std::string byUser)
    : std::runtime_error(describe(op, fileName, systemError, detail)),
      kind_(kind),
      op_(op),
      systemError_(systemError),
      fileName_(std::move(fileName)),
      keptAs_(std::move(keptAs)),
      byUser_(std::move(byUser)) {}

}  // namespace kv
