#include "files/working_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "base/text.h"

namespace kv {

namespace {

// Unset until the program or a test chooses the folder.
std::optional<std::filesystem::path>& chosen() {
  static std::optional<std::filesystem::path> folder;
  return folder;
}

// The process's umask, read where the system shows it: setting it to learn it would change it for every
// thread for an instant. Before Linux 4.7 it is learnt so all the same, the strictest mask meanwhile.
mode_t currentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:")) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  const mode_t mask = ::umask(0777);
  ::umask(mask);
  return mask;
}

}  // namespace

void setWorkingFolder(const std::filesystem::path& folder) { chosen() = folder; }

std::filesystem::path workingFolder() { return chosen() ? *chosen() : std::filesystem::current_path(); }

std::string pathName(const std::filesystem::path& path) { return fromUtf8(path.string()).value_or(path.string()); }

mode_t newFileMode(mode_t made) {
  mode_t mode = made & 0777;
  struct stat folder {};
  if (::stat(workingFolder().c_str(), &folder) != 0) return mode;
  if (folder.st_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
  if (folder.st_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
  return mode;
}

mode_t newFileMode() { return newFileMode(0666 & ~currentUmask()); }

}  // namespace kv
