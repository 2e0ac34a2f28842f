// Inside the file layer: the images of its open files (open_files.cpp), which every file number open on a file
// shares, and how a name of the working folder is found on disk. The whole files by name
// (folder_files_internal.h) and the command (file_command.cpp) stand on them; they stand on the system calls
// (file_calls.h), the names (file_names.h), the company lock that an image of a company's file holds, and the
// keeper of a running command (write_keeper.h), through which alone they reach it.
//
// Nothing outside the file layer includes this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/company_lock.h"
#include "files/file_error.h"

namespace kv::files_internal {

namespace fs = std::filesystem;

// The bytes of one file, shared by every file number open on it.
struct Image {
  fs::path path;
  std::string name;  // as found on disk, Windows-1254
  int fd = -1;
  std::vector<std::uint8_t> bytes;
  int handles = 0;
  CompanyLock lock;  // the company is this program's while any of its files is open
  // Not on disk yet: a running command made it, and makes it on disk at its commit (makeOnDisk).
  bool madeLater = false;
};

struct Resolved {
  fs::path path;
  std::string name;  // Windows-1254 name on disk (or the requested one when missing)
  bool exists = false;
  bool madeLater = false;  // it exists in its image only (Image::madeLater)
};

// The layer's own refusal of `op` on `name`: a FileError of `kind` without a system error.
[[noreturn]] void refused(FileError::Kind kind, FileOp op, const std::string& name, std::string_view detail = {});
// Refuses (Kind::BadName) a name that cannot be a file of the working folder (isPlainName, file_names.h).
void checkName(std::string_view name, FileOp op);
// Finds a name in the working folder, without regard to case; `op` is what the caller is about to do.
Resolved resolve(std::string_view name, FileOp op = FileOp::Open);
// The image of a file some file number (or a running command) holds, if any.
std::shared_ptr<Image> liveImage(const fs::path& path);
// Some file number (or a running command) holds the file's image.
bool isOpenPath(const fs::path& p);
// Forgets an image that no file number holds any more, closing its descriptor.
void dropImage(const std::shared_ptr<Image>& img);
// Makes the file of an image that lives in memory only, empty, and gives the image its descriptor; throws
// FileError.
void makeOnDisk(Image& img);
// The record count of a length: half to even for a partial last record.
std::int64_t roundedCount(std::int64_t length, int recordLength);

}  // namespace kv::files_internal
