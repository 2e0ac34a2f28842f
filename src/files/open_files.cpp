#include "files/open_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "base/text.h"
#include "files/file_calls.h"
#include "files/file_names.h"
#include "files/open_files_internal.h"
#include "files/write_keeper.h"
#include "files/working_folder.h"

namespace kv {

using namespace files_internal;

namespace {

constexpr int kMaxFileNumber = 511;

struct Handle {
  std::shared_ptr<Image> image;
  int recordLength = 1;
  std::int32_t maxRecords = kMaxRecords16;
  std::vector<std::uint8_t> scratch;  // zero-padded copy of a record that reaches past the end
};

struct State {
  std::map<int, Handle> handles;
  std::map<fs::path, std::weak_ptr<Image>> images;
};

State& state() {
  static State s;
  return s;
}

Handle& handle(int fileNumber) {
  auto it = state().handles.find(fileNumber);
  if (it == state().handles.end())
    refused(FileError::Kind::BadFileNumber, FileOp::NotOpen, "", "no file open on number " + std::to_string(fileNumber));
  return it->second;
}

// Writes bytes at an offset and then puts them in the image, so that the image always holds what is on
// disk; a running command takes the write into its care instead. When the system refuses part of the
// write, what reached the file past its old end is cut off again and the image takes what stayed on disk.
void writeThrough(const std::shared_ptr<Image>& imgPtr, std::int64_t offset, std::span<const std::uint8_t> data,
                  std::int32_t record) {
  if (writeKeeper().takesWrite(imgPtr, offset, data)) return;
  Image& img = *imgPtr;
  // A file an undo could not make again on disk is made by the first write, as its open would have made it.
  if (img.madeLater) makeOnDisk(img);
  const auto oldSize = static_cast<std::int64_t>(img.bytes.size());
  std::size_t done = 0;
  std::optional<FileError> error;
  try {
    writeAll(img.fd, img.name, offset, data, record, &done);
  } catch (const FileError& e) {
    error = e;
  }
  std::int64_t end = offset + static_cast<std::int64_t>(done);  // the file's end, when it grew
  if (error && end > oldSize) {
    try {
      if (done > 0) truncateCall(img.fd, img.name, oldSize);
      end = oldSize;
    } catch (const FileError&) {
      // The grown part stays on disk, and so in the image: the write's own failure is the one told.
    }
  }
  const std::int64_t kept = std::max<std::int64_t>(end - offset, 0);
  if (end > oldSize) img.bytes.resize(static_cast<std::size_t>(end), 0);
  // Nothing kept may leave the image empty (a new file): it has no bytes to copy into then.
  if (kept > 0) std::memcpy(img.bytes.data() + offset, data.data(), static_cast<std::size_t>(kept));
  if (error) throw *error;
}

// Opens a file that no handle holds yet and reads its content into a new image.
// A company's file is opened under the company's lock.
std::shared_ptr<Image> loadImage(const Resolved& r) {
  // A temporary that is gone is not made again empty by an open: the content it stood for is lost.
  if (!r.exists && isTemporaryName(r.name))
    refused(FileError::Kind::NotFound, FileOp::Open, r.name, "a temporary file is made only by its replacement");
  auto img = std::make_shared<Image>();
  img->lock = CompanyLock(companyOfFile(r.name));
  img->path = r.path;
  img->name = r.name;
  faultPoint(FileOp::Open, r.name);
  if (!r.exists && writeKeeper().makesLater(img)) return img;
  bool made = false;
  FdGuard fd{openMaking(r.path, r.name, Making::IfMissing, FileOp::Open, made)};
  if (made) writeKeeper().madeFile(r.path);
  faultPoint(FileOp::Read, r.name);
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) throw FileError(FileError::Kind::Io, FileOp::Read, r.name, errno);
  img->bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < img->bytes.size()) {
    ssize_t n = ::pread(fd.fd, img->bytes.data() + done, img->bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileError(FileError::Kind::Io, FileOp::Read, r.name, errno);
    if (n == 0) break;  // the file became shorter meanwhile: the image is what there is
    done += static_cast<std::size_t>(n);
  }
  img->bytes.resize(done);
  img->fd = std::exchange(fd.fd, -1);
  return img;
}

// The lowest free file number; `name` is the file it is for, for the message when none is free.
int freeFileNumber(const std::string& name) {
  for (int n = 1; n <= kMaxFileNumber; ++n)
    if (!state().handles.count(n)) return n;
  refused(FileError::Kind::BadFileNumber, FileOp::Open, name, "too many files open");
}

// The folder finds the file `path` by another letter case too, asked of the first letter of its name that
// has another case: the file system is blind to case, or (rarely) holds a second file so spelled.
bool foundInOtherCase(const fs::path& path) {
  std::string other = path.filename().string();
  const auto letter = std::find_if(other.begin(), other.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (letter == other.end()) return false;
  *letter = static_cast<char>(*letter ^ 0x20);
  struct stat st {};
  return ::stat((path.parent_path() / other).c_str(), &st) == 0;
}

}  // namespace

namespace files_internal {

[[noreturn]] void refused(FileError::Kind kind, FileOp op, const std::string& name, std::string_view detail) {
  throw FileError(kind, op, name, 0, detail);
}

void checkName(std::string_view name, FileOp op) {
  if (!isPlainName(name)) refused(FileError::Kind::BadName, op, std::string(name), "invalid file name");
}

Resolved resolve(std::string_view name, FileOp op) {
  checkName(name, op);
  fs::path folder = workingFolder();
  fs::path exact = folder / toUtf8(name);
  struct stat found {};
  const bool exactFound = ::stat(exact.c_str(), &found) == 0 && S_ISREG(found.st_mode);
  if (exactFound && !foundInOtherCase(exact)) return {exact, std::string(name), true};
  // The file by the spelling the folder lists: a file system blind to case (exFAT, a disk of Windows) finds
  // it by any, but may keep what is written through each spelling apart until it is mounted again.
  std::string want = foldName(name);
  std::optional<Resolved> listed;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    auto converted = fromUtf8(entry.path().filename().string());
    if (!converted || foldName(*converted) != want) continue;
    std::error_code ec2;
    if (!entry.is_regular_file(ec2)) continue;
    if (*converted == name) return {entry.path(), *converted, true};
    if (!listed) listed = Resolved{entry.path(), *converted, true};
  }
  if (listed) return *listed;
  if (exactFound) return {exact, std::string(name), true};
  // A file the running command is to make is there for the program, though not yet on disk.
  for (const auto& [path, weak] : state().images)
    if (const auto img = weak.lock(); img && img->madeLater && foldName(img->name) == want)
      return {img->path, img->name, true, true};
  return {exact, std::string(name), false};
}

std::shared_ptr<Image> liveImage(const fs::path& path) {
  auto it = state().images.find(path);
  return it == state().images.end() ? nullptr : it->second.lock();
}

bool isOpenPath(const fs::path& p) { return liveImage(p) != nullptr; }

void makeOnDisk(Image& img) {
  faultPoint(FileOp::Open, img.name);
  bool made = false;
  // The command that makes it knows it as its own already.
  img.fd = openMaking(img.path, img.name, Making::Only, FileOp::Open, made);
  img.madeLater = false;
}

void dropImage(const std::shared_ptr<Image>& img) {
  if (img->handles > 0 || writeKeeper().holds(*img)) return;
  if (img->fd >= 0) ::close(img->fd);
  img->fd = -1;
  auto it = state().images.find(img->path);
  if (it != state().images.end() && it->second.lock() == img) state().images.erase(it);
}

std::int64_t roundedCount(std::int64_t length, int recordLength) {
  std::int64_t whole = length / recordLength;
  std::int64_t rest = length % recordLength;
  std::int64_t twice = rest * 2;
  if (twice > recordLength || (twice == recordLength && whole % 2 == 1)) ++whole;
  return whole;
}

}  // namespace files_internal

int nextFreeFileNumber() { return freeFileNumber(""); }

void openRandom(int fileNumber, std::string_view name, int recordLength, std::int32_t maxRecords) {
  if (fileNumber < 1 || fileNumber > kMaxFileNumber || state().handles.count(fileNumber))
    refused(FileError::Kind::BadFileNumber, FileOp::Open, std::string(name),
            "file number " + std::to_string(fileNumber) + " cannot be used");
  if (recordLength < 1) refused(FileError::Kind::BadRecordNumber, FileOp::Open, std::string(name), "bad record length");
  Resolved r = resolve(name);
  std::shared_ptr<Image> img = liveImage(r.path);
  if (!img) {
    img = loadImage(r);
    state().images[r.path] = img;
  }
  ++img->handles;
  Handle h;
  h.image = img;
  h.recordLength = recordLength;
  h.maxRecords = maxRecords;
  state().handles.emplace(fileNumber, std::move(h));
}

void closeFile(int fileNumber) {
  auto it = state().handles.find(fileNumber);
  if (it == state().handles.end()) return;  // closing a closed number is harmless, as it was
  std::shared_ptr<Image> img = it->second.image;
  state().handles.erase(it);
  --img->handles;
  dropImage(img);  // a running command keeps the image of a file whose writes it holds
}

void closeAllFiles() {
  while (!state().handles.empty()) closeFile(state().handles.begin()->first);
}

bool isOpen(int fileNumber) { return state().handles.count(fileNumber) != 0; }

std::string openFileName(int fileNumber) { return handle(fileNumber).image->name; }

std::int64_t fileLength(int fileNumber) { return static_cast<std::int64_t>(handle(fileNumber).image->bytes.size()); }

std::int32_t recordCount(int fileNumber) {
  Handle& h = handle(fileNumber);
  std::int64_t n = roundedCount(static_cast<std::int64_t>(h.image->bytes.size()), h.recordLength);
  return static_cast<std::int32_t>(std::min<std::int64_t>(n, h.maxRecords));
}

void getRecord(int fileNumber, std::int32_t n, std::span<std::uint8_t> out) {
  Handle& h = handle(fileNumber);
  if (n < 1 || n > h.maxRecords)
    refused(FileError::Kind::BadRecordNumber, FileOp::Read, h.image->name, "bad record number " + std::to_string(n));
  std::fill(out.begin(), out.end(), 0);
  std::int64_t offset = static_cast<std::int64_t>(n - 1) * h.recordLength;
  std::int64_t size = static_cast<std::int64_t>(h.image->bytes.size());
  std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(out.size()), h.recordLength);
  if (offset < size) {
    std::int64_t have = std::min(want, size - offset);
    std::memcpy(out.data(), h.image->bytes.data() + offset, static_cast<std::size_t>(have));
  }
}

void putRecord(int fileNumber, std::int32_t n, std::span<const std::uint8_t> in) {
  Handle& h = handle(fileNumber);
  const Image& img = *h.image;
  if (in.size() > static_cast<std::size_t>(h.recordLength))
    refused(FileError::Kind::BadRecordNumber, FileOp::Write, img.name, "record longer than the record length");
  std::int64_t count = roundedCount(static_cast<std::int64_t>(img.bytes.size()), h.recordLength);
  if (n < 1 || n > h.maxRecords || n > count + 1)
    refused(FileError::Kind::BadRecordNumber, FileOp::Write, img.name, "bad record number " + std::to_string(n));
  std::int64_t offset = static_cast<std::int64_t>(n - 1) * h.recordLength;
  std::int64_t end = offset + static_cast<std::int64_t>(in.size());
  if (end <= static_cast<std::int64_t>(img.bytes.size()) &&
      std::equal(in.begin(), in.end(), img.bytes.begin() + offset))
    return;  // nothing changes on disk
  writeThrough(h.image, offset, in, n);
}

std::span<const std::uint8_t> peekRecord(int fileNumber, std::int32_t n) {
  Handle& h = handle(fileNumber);
  if (n < 1 || n > h.maxRecords)
    refused(FileError::Kind::BadRecordNumber, FileOp::Read, h.image->name, "bad record number " + std::to_string(n));
  std::int64_t offset = static_cast<std::int64_t>(n - 1) * h.recordLength;
  std::int64_t size = static_cast<std::int64_t>(h.image->bytes.size());
  auto len = static_cast<std::size_t>(h.recordLength);
  if (offset + h.recordLength <= size) return {h.image->bytes.data() + offset, len};
  h.scratch.assign(len, 0);
  if (offset < size)
    std::memcpy(h.scratch.data(), h.image->bytes.data() + offset, static_cast<std::size_t>(size - offset));
  return {h.scratch.data(), len};
}

std::span<const std::uint8_t> fileImage(int fileNumber) { return handle(fileNumber).image->bytes; }

void syncFile(int fileNumber) {
  Handle& h = handle(fileNumber);
  if (h.image->madeLater) return;  // it reaches the disk with its command
  syncCall(h.image->fd, h.image->name);
}

FileHandle::FileHandle(std::string_view name, int recordLength, std::int32_t maxRecords) {
  open(name, recordLength, maxRecords);
}

FileHandle::~FileHandle() { close(); }

FileHandle::FileHandle(FileHandle&& other) noexcept
    : number_(std::exchange(other.number_, 0)), name_(std::move(other.name_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    number_ = std::exchange(other.number_, 0);
    name_ = std::move(other.name_);
  }
  return *this;
}

void FileHandle::open(std::string_view name, int recordLength, std::int32_t maxRecords) {
  close();
  name_ = std::string(name);
  int n = freeFileNumber(name_);
  openRandom(n, name, recordLength, maxRecords);
  number_ = n;
}

int FileHandle::openNumber() const {
  if (!number_) refused(FileError::Kind::BadFileNumber, FileOp::NotOpen, name_, "not open");
  return number_;
}

void FileHandle::close() {
  if (number_) closeFile(number_);
  number_ = 0;
}

}  // namespace kv