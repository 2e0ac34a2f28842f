// Inside the file layer: what the running command (file_command.cpp) takes of the recovery
// (command_recovery.cpp), beyond what the opening of a company takes (command_recovery.h).
//
// Nothing outside the file layer includes this.
#pragma once

#include <string>

namespace kv::files_internal {

// Puts right what an earlier command of the company left while none of its commands runs (a committed
// command's tidying up that failed), before the next one runs: never onto a file the program holds open, which
// leaves the company for its next opening (Kind::Unfinished); a side file that cannot be applied is kept
// aside and told (Kind::SideFileDamaged, SideFileForeign).
void recoverUnderTheSession(const std::string& company);

}  // namespace kv::files_internal
