// Inside the file layer: who may use the files it makes, and whether this user may replace a file of the
// working folder. Several users share a company's folder: a file that one user's program makes must be one
// that the others' programs can open, write and remove as they could the files before it.
//
// Nothing outside the file layer includes this.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "files/file_error.h"

namespace kv::files_internal {

// Gives a file the layer has just made (its descriptor) what the folder's users need: what the user's umask
// left it, and read and write for the group, or for every user, where the folder lets that class write in
// it (a group folder 2775 gives 0664, a 1777 or 0777 folder 0666). Those who may make files in the folder
// are the users it is shared with: where they may also rename and remove the files, they could put any
// content under a file's name anyway, and this grants nothing new; where the sticky bit keeps each file
// its owner's, they still work on the company, saving into its files. A folder that only its owner may
// write keeps what the umask gave. A mode that cannot be set is no failure: the others are then refused
// the file, which is safe. The rule is newFileMode (working_folder.h), which the reports and workbooks take too.
void shareAsTheFolder(int fd);

// A replacement's new file `fresh` takes the permission bits of the file it replaces, and its group where
// the user may set it (a refusal is no failure); nothing when either is not there. Set-id bits are never
// carried: a data file is no program.
void takeModeOf(const std::filesystem::path& fresh, const std::filesystem::path& replaced);
// The same for a descriptor, from the replaced file's status.
void takeModeOf(int fd, mode_t mode, gid_t group);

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

// Why the system refused to open a file of the folder for `op` (an errno): another user's file that the
// group shared by the folder may not write (Kind::OtherUsersFile, naming its owner), else as the system said.
FileError openRefused(const std::filesystem::path& path, const std::string& name, FileOp op, int error);

// A company copied into a shared folder by hand keeps the modes its copy gave it (0644 under the usual
// umask), which shut the folder's group out. Its owner's program gives the company's files that it owns what
// the folder gives the files it makes (shareAsTheFolder), at the opening: it only ever adds read and write
// for the class the folder lets write in it. A mode that cannot be set is passed over.
void shareCompanyAsTheFolder(std::string_view company);

}  // namespace kv::files_internal
