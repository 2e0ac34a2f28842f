// The reader against a corpus of public workbooks beside the checkout (KV_WORKBOOK_CORPUS, by default
// ../shared/workbook-corpus; its README says what it holds): every workbook is read as the import reads
// it, through the reader program under its default limits, and gives the cells, or the refusal, that the
// corpus recorded of the reader, unless the table below lists the difference, workbook, place and what it
// reads now, with the reason it is deliberate. Anything else that reads otherwise is told by its workbook
// and place with both values, a line each. Without the corpus the tests are skipped and say so.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "files/files.h"
#include "sheet/sheet.h"
#include "support/company.h"

namespace kv::sheet {
namespace {

// A difference from the corpus that a change of the reader made on purpose: the workbook, where it
// differs (a cell; "rows" for its number of rows; "*" where it is refused, or read, otherwise as a whole),
// what it reads there now, and why. A listed workbook that reads otherwise again fails as any other.
struct Deliberate {
  const char* file;
  const char* place;
  const char* now;
  const char* why;
};
const std::vector<Deliberate> kDeliberate = {
    {"poi__test-data__spreadsheet__clusterfuzz-testcase-minimized-POIHSSFFuzzer-4651309315719168.xls", "*",
     "refused: the workbook is protected by a password",
     "its root starts past the file's end and none of its streams is small: a root's chain now ends at such a "
     "link instead of refusing the container, and its workbook stream, whose FILEPASS record encrypts it, is "
     "refused as protected by a password rather than as a damaged container"},
};

// What a workbook reads as: its refusal, or its rows and every cell that is not empty, by its place, as
// its kind's letter and its value ("n 12.5", "s text" in UTF-8).
struct Reading {
  std::optional<std::string> refusal;
  std::int32_t rows = 0;
  std::map<std::pair<std::int32_t, int>, std::string> cells;
};

std::string numberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.17g", v);
  return digits;
}

Reading recorded(const nlohmann::json& line) {
  Reading r;
  if (line.at("ok").get<int>() == 0) {
    r.refusal = line.at("err").get<std::string>();
    return r;
  }
  r.rows = line.at("rows").get<std::int32_t>();
  for (const nlohmann::json& c : line.at("c")) {
    const nlohmann::json& v = c.at(3);
    r.cells[{c.at(0).get<std::int32_t>(), c.at(1).get<int>()}] =
        c.at(2).get<std::string>() + " " + (v.is_string() ? v.get<std::string>() : numberText(v.get<double>()));
  }
  return r;
}

Reading readNow(const std::string& name) {
  Reading r;
  try {
    const Sheet sheet = readFirstSheet(name);
    r.rows = sheet.rowCount();
    for (std::int32_t row = 1; row <= r.rows; ++row)
      for (int column = 1; column <= kMaxReadColumns; ++column) {
        const Cell c = sheet.cell(row, column);
        if (c.kind == CellKind::Empty) continue;
        static constexpr const char* kKinds[] = {"", "n ", "s ", "d ", "b ", "e "};
        r.cells[{row, column}] = kKinds[static_cast<int>(c.kind)] + (c.kind == CellKind::Text || c.kind == CellKind::Error
                                                                         ? toUtf8(c.str)
                                                                         : numberText(c.value));
      }
  } catch (const SheetError& e) {
    r.refusal = e.what();
  }
  return r;
}

std::string cellName(std::int32_t row, int column) {
  std::string letters;
  for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  return letters + std::to_string(row);
}

// A place where two readings differ, with what each reads there ("empty" for a cell that is not there).
struct Difference {
  std::string place, was, now;
};

std::string whole(const Reading& r) {
  if (r.refusal) return "refused: " + *r.refusal;
  return std::to_string(r.rows) + " rows, " + std::to_string(r.cells.size()) + " cells";
}

// Where two readings differ: the workbook as a whole where either is refused, else its rows and each cell,
// in the order of the rows.
std::vector<Difference> differences(const Reading& was, const Reading& now) {
  if (was.refusal != now.refusal) return {{"*", whole(was), whole(now)}};
  if (was.refusal) return {};
  std::vector<Difference> found;
  if (was.rows != now.rows) found.push_back({"rows", std::to_string(was.rows), std::to_string(now.rows)});
  std::set<std::pair<std::int32_t, int>> places;
  for (const Reading* r : {&was, &now})
    for (const auto& [place, value] : r->cells) places.insert(place);
  for (const auto& place : places) {
    const auto a = was.cells.find(place), b = now.cells.find(place);
    const std::string before = a == was.cells.end() ? "empty" : a->second;
    const std::string after = b == now.cells.end() ? "empty" : b->second;
    if (before != after) found.push_back({cellName(place.first, place.second), before, after});
  }
  return found;
}

// A value as one line shows it: a text or an error in quotes, its line breaks, quotes and other control
// characters escaped, and of a long one only the stretch around `at`, where it first differs from the other.
std::string shown(const std::string& value, std::size_t at) {
  if (!value.starts_with("s ") && !value.starts_with("e ")) return value;
  constexpr std::size_t kAround = 30;
  const std::string_view text = std::string_view(value).substr(2);
  const auto inside = [&](std::size_t i) { return i < text.size() && (text[i] & 0xC0) == 0x80; };
  std::size_t from = at > 2 + kAround ? at - 2 - kAround : 0, to = std::min(text.size(), from + 2 * kAround);
  while (from > 0 && inside(from)) --from;  // never within a character's bytes
  while (inside(to)) ++to;
  std::string out = value.substr(0, 2) + (from > 0 ? "\"..." : "\"");
  for (const char c : text.substr(from, to - from)) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += {'\\', c};
    else if (static_cast<unsigned char>(c) < 0x20) out += escaped;
    else out += c;
  }
  return out + (to < text.size() ? "...\"" : "\"");
}

std::optional<std::string> gunzip(const std::filesystem::path& path) {
  const gzFile in = gzopen(path.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  std::string out;
  char buffer[1 << 16];
  int n = 0;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  gzclose(in);
  if (n < 0) return std::nullopt;
  return out;
}

// The lines of a corpus's expected.jsonl.gz, one a workbook.
std::vector<nlohmann::json> recordedLines(const std::filesystem::path& corpus) {
  const std::optional<std::string> lines = gunzip(corpus / "expected.jsonl.gz");
  if (!lines) return {};
  std::vector<nlohmann::json> out;
  std::istringstream in(*lines);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(nlohmann::json::parse(line));
  return out;
}

// Every way the workbooks of the corpus at `corpus` read otherwise than it recorded and `deliberate` lists,
// one line each: "<workbook> <place>: recorded <value>, read <value>" (at most kMostLines of a workbook);
// `summary` counts what was read.
std::vector<std::string> corpusDifferences(const std::filesystem::path& corpus, const std::vector<Deliberate>& deliberate,
                                           std::string& summary) {
  constexpr std::size_t kMostLines = 10;
  std::vector<std::string> told;
  std::map<std::string, Reading> was;
  for (const nlohmann::json& line : recordedLines(corpus)) was[line.at("f").get<std::string>()] = recorded(line);
  if (was.empty()) return {"the corpus's expected.jsonl.gz cannot be read"};
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(corpus / "files")) {
    const std::string name = entry.path().filename().string();
    if (!was.contains(name)) told.push_back(name + ": nothing recorded of it");
    else if (!fromUtf8(name)) told.push_back(name + ": a name the program cannot give");
    else names.push_back(name);
  }
  for (const auto& [name, reading] : was)
    if (!std::filesystem::exists(corpus / "files" / name)) told.push_back(name + ": recorded, but not in the corpus");
  std::map<std::string, std::map<std::string, std::string>> listed;  // by workbook and place, what it reads now
  for (const Deliberate& d : deliberate) {
    listed[d.file][d.place] = d.now;
    if (!was.contains(d.file)) told.push_back(std::string(d.file) + ": listed, but not in the corpus");
  }

  // Read as the import reads: by its name in the working folder, through the reader program.
  setWorkingFolder(corpus / "files");
  std::vector<Reading> now(names.size());
  std::atomic<std::size_t> next = 0;
  std::vector<std::thread> readers(std::max(1u, std::thread::hardware_concurrency()));
  for (std::thread& t : readers)
    t = std::thread([&] {
      for (std::size_t i; (i = next++) < names.size();) now[i] = readNow(*fromUtf8(names[i]));
    });
  for (std::thread& t : readers) t.join();

  std::size_t refused = 0, differing = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    refused += now[i].refusal.has_value();
    const std::vector<Difference> found = differences(was[names[i]], now[i]);
    differing += !found.empty();
    std::map<std::string, std::string> expected = listed[names[i]];
    std::size_t lines = 0;
    for (const Difference& d : found) {
      const auto it = expected.find(d.place);
      const bool asListed = it != expected.end() && it->second == d.now;
      if (it != expected.end()) expected.erase(it);
      if (asListed || ++lines > kMostLines) continue;
      const auto at = static_cast<std::size_t>(std::mismatch(d.was.begin(), d.was.end(), d.now.begin(), d.now.end()).first -
                                               d.was.begin());
      told.push_back(names[i] + " " + d.place + ": recorded " + shown(d.was, at) + ", read " + shown(d.now, at));
    }
    if (lines > kMostLines) told.push_back(names[i] + ": and " + std::to_string(lines - kMostLines) + " places more");
    for (const auto& [place, value] : expected)
      told.push_back(names[i] + " " + place + ": listed as reading " + value + ", but reads as recorded");
  }
  summary = std::to_string(names.size()) + " workbooks read (" + std::to_string(names.size() - refused) + " read, " +
            std::to_string(refused) + " refused), " + std::to_string(differing) + " of them otherwise than recorded";
  return told;
}

std::optional<std::filesystem::path> corpusFolder() {
  const std::filesystem::path corpus = std::filesystem::path(KV_WORKBOOK_CORPUS).lexically_normal();
  if (!std::filesystem::is_directory(corpus / "files")) return std::nullopt;
  return corpus;
}

std::string noCorpus() {
  return "no workbook corpus at " + std::filesystem::path(KV_WORKBOOK_CORPUS).lexically_normal().string() +
         " (set KV_WORKBOOK_CORPUS to its folder)";
}

TEST(WorkbookCorpus, EveryWorkbookReadsAsRecordedOrAsTheTableSays) {
  const std::optional<std::filesystem::path> corpus = corpusFolder();
  if (!corpus) GTEST_SKIP() << noCorpus();
  std::string summary;
  std::string told;
  for (const std::string& line : corpusDifferences(*corpus, kDeliberate, summary)) told += "\n  " + line;
  if (!told.empty()) ADD_FAILURE() << "The corpus reads otherwise than it recorded, and the table does not say so:" << told;
  std::cout << "The workbook corpus: " << summary << ".\n";
}

// On a copy of two of the corpus's workbooks whose record gives one cell another value, that cell alone is
// told, with its workbook and both values.
TEST(WorkbookCorpus, ACellThatReadsOtherwiseIsToldByItsWorkbookAndPlace) {
  const std::optional<std::filesystem::path> corpus = corpusFolder();
  if (!corpus) GTEST_SKIP() << noCorpus();
  const std::string types = "libxls__fuzz__corpus__types.xls", other = "calamine__tests__no-header.xlsx";
  kv::testing::TempFolder copy;
  std::filesystem::create_directory(copy.path() / "files");
  std::string lines;
  for (nlohmann::json line : recordedLines(*corpus)) {
    const std::string name = line.at("f").get<std::string>();
    if (name != types && name != other) continue;
    std::filesystem::copy_file(*corpus / "files" / name, copy.path() / "files" / name);
    for (nlohmann::json& cell : line.at("c"))
      if (name == types && cell.at(0) == 3 && cell.at(1) == 5) cell.at(3) = "word";
    lines += line.dump() + "\n";
  }
  const gzFile out = gzopen((copy.path() / "expected.jsonl.gz").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(gzwrite(out, lines.data(), static_cast<unsigned>(lines.size())), static_cast<int>(lines.size()));
  gzclose(out);
  std::string summary;
  EXPECT_EQ(corpusDifferences(copy.path(), {}, summary), std::vector<std::string>{types + " E3: recorded s \"word\", read s \"world\""});
}

}  // namespace
}  // namespace kv::sheet
