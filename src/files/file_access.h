// Inside the file layer, below its calls: what the system says of a file of the working folder and of the
// user: whether this user may replace or write it, whose it is, and why the system refused to open it.
// Several users share a company's folder, and a refusal there is told with whose file it is.
//
// Nothing outside the file layer includes this.
#pragma once

#include <filesystem>
#include <string>

#include "files/file_error.h"

namespace kv::files_internal {

// Whether this user may rename onto or remove a file of the working folder: anyone may who may write in the
// folder, but in a folder whose sticky bit is set (1777, as /tmp) only the file's owner, the folder's owner
// and root. A file that is not there passes.
bool mayReplace(const std::filesystem::path& path);
// Refuses (FileError of FileOp::Rename, EPERM, naming `name`) a file this user may not replace.
void checkMayReplace(const std::filesystem::path& path, const std::string& name);
// Whether this user may write into a file (a file that is not there passes).
bool mayWrite(const std::filesystem::path& path);
// The name of the user who owns a file, or their number where the system has no name for it.
std::string ownerOf(const std::filesystem::path& path);

// Why the system refused to open a file of the folder for `op` (an errno): another user's file that the group
// sharing the folder may not write (Kind::OtherUsersFile, naming its owner: a copy by hand keeps its owner's
// umask), else as the system said (Kind::Io).
FileError openRefused(const std::filesystem::path& path, const std::string& name, FileOp op, int error);

}  // namespace kv::files_internal
