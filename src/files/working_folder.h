// The folder that holds the company files: every name the file layer is given is of a file in it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kv {

// The folder that holds the company files: the current directory unless set.
void setWorkingFolder(const std::filesystem::path& folder);
std::filesystem::path workingFolder();
// A path as the program's messages name it: Windows-1254, or as it is where it has no such text.
std::string pathName(const std::filesystem::path& path);

// Who may read and write a new file of the working folder (its permission bits): what its making left it
// (`made`: what the umask leaves of 0666), and read and write for the group, or for every user, where the
// folder lets that class write in it (a 2775 folder gives 0664, a 0777 or 1777 one 0666), whatever the
// umask. Those who may make files in the folder are the users it is shared with, and each must open what
// another's program makes there: the company's files, the reports and the workbooks. A folder that only
// its owner may write keeps what the umask gave.
mode_t newFileMode(mode_t made);
// The same for a file made for its owner alone (a temporary file, 0600): from what the umask leaves of 0666.
mode_t newFileMode();

}  // namespace kv
