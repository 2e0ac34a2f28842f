// The open files of the working folder (open_files.cpp): files are opened for random access on a file number
// with a record length, and read and written record by record (1-based). Several file numbers may be open on
// one file at once (a hidden window keeps its handles); they share one in-memory image of the file, so all
// handles, and the length by name, always see the same bytes. A write goes through to disk at once, but while
// a command on the company's files runs (FileCommand), its writes into the files that were there before it
// reach the disk at its commit, under its journal.
//
// Opening a company's file ("<company>.<ext>") takes the company's lock (CompanyLock) as long as the file
// is open anywhere in the program; a company another program holds is refused with FileError::Kind::Locked.
//
// Part of the layer's front: files.h brings it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/file_error.h"

namespace kv {

// Record numbers and counts of the product-side files are 16-bit: such a file holds at most 32767 records.
inline constexpr std::int32_t kMaxRecords16 = 32767;
inline constexpr std::int32_t kMaxRecords32 = 2147483647;

// Lowest file number (1..511) not in use.
int nextFreeFileNumber();

// Opens (and creates when missing) a file for random access. maxRecords bounds the record numbers of the
// file: kMaxRecords16 for the 16-bit files, kMaxRecords32 for the recipe files.
void openRandom(int fileNumber, std::string_view name, int recordLength, std::int32_t maxRecords = kMaxRecords16);
void closeFile(int fileNumber);
void closeAllFiles();
bool isOpen(int fileNumber);
std::string openFileName(int fileNumber);

// Length in bytes of an open file.
std::int64_t fileLength(int fileNumber);
// Number of records: length / record length rounded to the nearest whole number (halves to even),
// capped at the file's record limit.
std::int32_t recordCount(int fileNumber);

// Reads record n into out (at most one record). Bytes beyond the end of the file read as zeros.
void getRecord(int fileNumber, std::int32_t n, std::span<std::uint8_t> out);
// Writes record n: n must lie in 1..count + 1 and within the record limit (the only write past the end
// is the append). Written through to disk before it returns, or, while a command runs, held for its commit.
void putRecord(int fileNumber, std::int32_t n, std::span<const std::uint8_t> in);

// Record types declare Length and encode/decode themselves.
template <class Rec>
Rec get(int fileNumber, std::int32_t n) {
  std::uint8_t buf[Rec::Length];
  getRecord(fileNumber, n, buf);
  return Rec::decode(buf);
}
template <class Rec>
void get(int fileNumber, std::int32_t n, Rec& rec) {
  rec = get<Rec>(fileNumber, n);
}
template <class Rec>
void put(int fileNumber, std::int32_t n, const Rec& rec) {
  std::uint8_t buf[Rec::Length];
  rec.encode(buf);
  putRecord(fileNumber, n, buf);
}

// Read-only view of record n's bytes in the shared image, for walks that look at a few fields of many
// records. Valid until the next write to the file or its close; empty when n lies beyond the end.
std::span<const std::uint8_t> peekRecord(int fileNumber, std::int32_t n);
// Read-only view of the whole image of an open file (the bytes on disk), for walks over many records that
// write nothing while they read. Valid until the next write to the file or its close.
std::span<const std::uint8_t> fileImage(int fileNumber);

// Flushes an open file to stable storage (a file by name: syncFileByName, folder_files.h).
void syncFile(int fileNumber);

// An open file owned by one window or engine: opened on the next free file number, closed when the handle
// goes (or is moved from). Windows and engines hold their files through handles, never bare numbers.
class FileHandle {
 public:
  FileHandle() = default;
  // Opens (and creates when missing), as openRandom does.
  FileHandle(std::string_view name, int recordLength, std::int32_t maxRecords = kMaxRecords16);
  ~FileHandle();
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Closes what the handle held, then opens the file. On failure the handle is left closed.
  void open(std::string_view name, int recordLength, std::int32_t maxRecords = kMaxRecords16);
  void close();
  bool isOpen() const { return number_ != 0; }
  int number() const { return number_; }
  // The file's name as the program gave it (also after a failed open, for the messages).
  const std::string& name() const { return name_; }

  // Record operations on a handle that is not open throw FileError (FileOp::NotOpen) naming name().
  std::int32_t count() const { return recordCount(openNumber()); }
  std::int64_t length() const { return fileLength(openNumber()); }
  template <class Rec>
  Rec get(std::int32_t n) const {
    return kv::get<Rec>(openNumber(), n);
  }
  template <class Rec>
  void put(std::int32_t n, const Rec& rec) {
    kv::put(openNumber(), n, rec);
  }
  std::span<const std::uint8_t> peek(std::int32_t n) const { return peekRecord(openNumber(), n); }
  void sync() { syncFile(openNumber()); }

 private:
  int openNumber() const;

  int number_ = 0;
  std::string name_;
};

}  // namespace kv
