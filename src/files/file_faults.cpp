#include "files/file_faults.h"

namespace kv {

namespace {

// The faults a test installed; none in the program.
FileFaults* installedFaults = nullptr;

}  // namespace

void setFileFaults(FileFaults* faults) { installedFaults = faults; }

namespace files_internal {

std::optional<FileFault> faultOf(FileOp op, std::string_view fileName, std::int32_t record) {
  if (!installedFaults) return std::nullopt;
  return installedFaults->fail(op, fileName, record);
}

bool faultsInstalled() { return installedFaults != nullptr; }

void tellFaults(const FileCall& call) {
  if (installedFaults) installedFaults->made(call);
}

}  // namespace files_internal

}  // namespace kv
