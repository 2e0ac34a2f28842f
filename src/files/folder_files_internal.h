// Inside the file layer: what its upper parts (the side files, the replacement, the recovery) take of the
// whole files by name (folder_files.cpp) beyond the front's (folder_files.h). They stand on the images
// (open_files_internal.h) and the calls, and tell a running command through its keeper of the files they make.
//
// Nothing outside the file layer includes this.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "files/file_error.h"
#include "files/open_files_internal.h"

namespace kv::files_internal {

// The bytes of a file on disk; throws FileError (op) naming it.
std::vector<std::uint8_t> contentOf(const Resolved& r, FileOp op);
// Opens a file of the folder by its name on disk for writing, making it when missing (emptied with
// `truncate`), the faults asked as an open; a file it makes is the running command's own. Throws FileError.
int openForWriting(const fs::path& path, const std::string& name, bool truncate);
// Gives an old file that a replacement keeps, and that nothing writes any more, the temporary name `to` as
// well (a copy where the file system has no second names); throws FileError (Copy).
void backUpAs(std::string_view from, std::string_view to);
// Makes an empty file that is not there yet, for a replacement's new content; throws FileError.
void createEmptyFile(std::string_view name);
// Refuses (Kind::TwoSpellings, naming both) a company whose file, side file or temporary the folder lists under
// two spellings of one name ("KLVR952.ABC" beside "klvr952.abc"): copies that Windows would have kept as one
// file, of which one part of the program would take the one, and another part the other.
void checkOneSpellingEach(std::string_view company);

}  // namespace kv::files_internal
