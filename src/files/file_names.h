// Inside the file layer, on one of its lowest floors (file_names.cpp, on the working folder alone): how it
// matches the names of the working folder's files, and which of them are a company's files, the shared
// backups and a replacement's temporaries; every part of the layer that looks at a name takes it from here.
//
// Nothing outside the file layer includes this.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv::files_internal {

// A name as the layer matches names: without regard to case, as Windows matches them: i and ı are I, İ is
// only itself (DİŞ and DIŞ are two files there, and two companies here), the other letters in pairs.
std::string foldName(std::string_view name);
// The backups "952KLVR.<ext>" that every company of a folder shares: a name no company may have.
inline constexpr std::string_view kBackupStem = "952KLVR";
// A name that can be a file of the working folder: not empty, "." or "..", and without a slash or a zero.
bool isPlainName(std::string_view name);
// A temporary file of a replacement ("<company>.<ext>.~new", "~old", numbered): only the replacement
// makes one, never an open.
bool isTemporaryName(std::string_view name);
// The names a command of `company` works with: its files "<company>.<ext>", the fixed backups
// "952KLVR.<ext>", and its temporaries "<company>.<ext>.~new" / ".~old", numbered or not.
bool isCompanyFile(std::string_view name, std::string_view company);
bool isBackupFile(std::string_view name);
bool isTemporaryOf(std::string_view name, std::string_view company);
// The path of a plain file of the working folder by the spelling the folder lists: the name's own where the
// folder has it, else the first other spelling of it listed; nothing where the folder has none.
std::optional<std::filesystem::path> listedPath(std::string_view name);
// A name matches a pattern in which * stands for any run of characters and ? for any one, byte for byte:
// the caller folds both to match without regard to case.
bool globMatch(std::string_view pattern, std::string_view text);

}  // namespace kv::files_internal
