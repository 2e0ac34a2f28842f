// The file layer's whole files by name, in the working folder (folder_files.cpp): whether a file is there and
// how long, deletion, renames, copies, new names, listings, flushes. Part of the layer's front: files.h
// brings it. Names are matched as the open files match them (open_files.h), and a file some file number holds open is
// seen as its image holds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/open_files.h"

namespace kv {

// By name, in the working folder.
bool fileExists(std::string_view name);
bool fileIsOpen(std::string_view name);  // some file number holds it open
std::int64_t fileLengthByName(std::string_view name);  // 0 when missing
// The record count of a file by name, counted as recordCount() counts an open file (0 when missing).
std::int32_t recordCountByName(std::string_view name, int recordLength, std::int32_t maxRecords = kMaxRecords16);
void deleteFile(std::string_view name);                 // refused while open
// Deletes the file when it is there; a failure is passed over (clearing away what a failed job left).
void deleteFileQuietly(std::string_view name);
void renameFile(std::string_view from, std::string_view to);  // refused while either is open
void copyFile(std::string_view from, std::string_view to);    // refused while the target is open
// Renames `from` onto `to` in one step, replacing an existing `to` (keeping its name on disk); refused
// while either is open.
void replaceFile(std::string_view from, std::string_view to);
// Renames `from` onto the first free name <stem>1.<extension>, <stem>2.<extension>, ... and returns it. A name
// that an existing file has, also in other letter case, is never taken: no file is ever replaced.
std::string renameToNewName(std::string_view from, std::string_view stem, std::string_view extension);
// The name renameToNewName would take now.
std::string newFileName(std::string_view stem, std::string_view extension);
// Names of the files matching a pattern with * and ?, without regard to case, sorted by byte value.
// "*.DAT" lists a file named only ".DAT".
std::vector<std::string> listFiles(std::string_view pattern);
// The name as it is stored on disk (Windows-1254), or the name itself when no file matches it.
std::string diskName(std::string_view name);
// Flushes a file by name to stable storage.
void syncFileByName(std::string_view name);
// Flushes the working folder's entries, so that the files made, renamed and deleted in it stay so after a
// power cut. A failure (FileOp::FlushFolder) names the folder, and the company whose files it flushes
// ("<folder>/<company>.*") when one is given; a folder that cannot be flushed at all (a file system that
// does not offer it) is no failure. Faults see the call as a flush of ".".
void syncFolder(std::string_view company = {});

}  // namespace kv
