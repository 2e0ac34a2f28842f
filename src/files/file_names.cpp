/*
 * Decides by name alone which files of the working folder belong together, and finds them on disk.
 * Every test folds its names with foldName first, so letter case never separates two names.
 * oneExtension underlies the company and backup tests, and isTemporaryOf strips a numbered
 * temporary tail before asking isCompanyFile. listedPath is the only part that reads the folder.
 */
#include "files/file_names.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/text.h"
#include "files/working_folder.h"

namespace kv::files_internal {

namespace {

// The extension of "<stem>.<ext>": one point, a stem and an extension of letters and digits.
bool oneExtension(std::string_view name, std::string_view stem) {
  const std::string f = foldName(name);
  const std::string s = foldName(stem);
  // At least one character must follow the point: for stem "ABC", "abc.dat" passes, while "ABC."
  // and "ABCD.DAT" fail.
  if (f.size() <= s.size() + 1 || f.compare(0, s.size(), s) != 0 || f[s.size()] != '.') return false;
  const std::string_view ext = std::string_view(f).substr(s.size() + 1);
  // A second point or a tilde rules out longer names such as "ABC.DAT.~NEW".
  return ext.find('.') == std::string_view::npos && ext.find('~') == std::string_view::npos;
}

}  // namespace

std::string foldName(std::string_view name) {
  std::string f(name);
  for (auto& c : f) {
    const auto b = static_cast<unsigned char>(c);
    c = static_cast<char>(b == 'i' || b == 0xFD ? 'I' : upperChar(b));  // i and ı; İ keeps its dot
  }
  return f;
}

bool isTemporaryName(std::string_view name) {
  const std::string folded = foldName(name);
  return folded.find(".~NEW") != std::string::npos || folded.find(".~OLD") != std::string::npos;
}

bool isCompanyFile(std::string_view name, std::string_view company) {
  return !company.empty() && oneExtension(name, company);
}

bool isBackupFile(std::string_view name) { return oneExtension(name, kBackupStem); }

bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool isTemporaryOf(std::string_view name, std::string_view company) {
  if (company.empty()) return false;
  const std::string f = foldName(name);
  for (std::string_view kind : {".~NEW", ".~OLD"}) {
    // The tail after the last marker must be digits or nothing: "ABC.DAT.~NEW3" leaves "3", and
    // "ABC.DAT" must then be a company file.
    const std::size_t at = f.rfind(kind);
    if (at == std::string::npos) continue;
    const std::string_view number = std::string_view(f).substr(at + kind.size());
    if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    if (isCompanyFile(std::string_view(f).substr(0, at), company)) return true;
  }
  return false;
}

std::optional<std::filesystem::path> listedPath(std::string_view name) {
  const std::filesystem::path exact = workingFolder() / toUtf8(name);
  struct stat st {};
  // The exact spelling is tried first, so a listing is needed only when case differs; only regular
  // files count.
  if (::stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return exact;
  const std::string want = foldName(name);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(workingFolder(), ec)) {
    // Names that do not convert from UTF-8 are skipped, and a folder that cannot be listed yields
    // nothing.
    const auto converted = fromUtf8(entry.path().filename().string());
    std::error_code ec2;
    if (converted && foldName(*converted) == want && entry.is_regular_file(ec2)) return entry.path();
  }
  return std::nullopt;
}

bool globMatch(std::string_view pattern, std::string_view text) {
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last * takes one more character: "A*C" against "ABBC" retries at the
      // second B, then at C, and matches.
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace kv::files_internal
