// The definition workbook: a store goes out to a workbook and comes back the same; a workbook the import
// cannot read as its own changes nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <random>

#include "base/text.h"
#include "recipe/definition_workbook.h"
#include "recipe/recipe_files.h"
#include "sheet/sheet.h"
#include "support/company.h"

namespace kv {
namespace {

using kv::testing::TempFolder;

// Reads the import workbook and drops the report, for tests that check only the result.
DefinitionWorkbook readDefinitionWorkbook() {
  sheet::ImportReport unheard;
  return kv::readDefinitionWorkbook(unheard);
}

// Lines whose every field survives the trip: texts without leading blanks, Singles of any value, every
// erased flag but a NUL.
RecipeRecord randomLine(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto single = [&] {
    // Any 32-bit pattern is taken as a float. NaNs and infinities are replaced with 16777215,
    // which a float holds exactly.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    return std::isfinite(f) ? f : 16777215.0f;
  };
  // These are texts a sheet could read as a number or a formula, texts with Turkish letters, and
  // an empty text; each must come back as text.
  const char* texts[] = {"00123", "1E3", "=A1", "ÇARK ğüşıöç", "Şaft", ""};
  RecipeRecord r;
  r.ItemRecord = static_cast<std::int16_t>(pick(-5, 32767));
  r.LineType = static_cast<std::int16_t>(pick(1, 7));
  r.Code = w(texts[pick(0, 5)]);
  r.Name = w(texts[pick(0, 5)]);
  r.Quantity = single();
  r.Unit = "KG";
  // One of four one-character flags, none of them NUL.
  r.Deleted = std::string(1, " EHx"[pick(0, 3)]);
  r.Cost = single();
  // The float just above 1, and a total below 2^24, check that no precision is lost on the way.
  r.Coefficient = 1.0000001f;
  r.Price = single();
  r.Total = 12345678.0f;
  r.Day = 9, r.Month = 12, r.Year = 2026;
  r.OwnerCode = w(texts[pick(0, 5)]);
  r.OwnerRecord = static_cast<std::int16_t>(pick(0, 32767));
  r.OwnerRandomNumber = pick(0, 2147483647);
  r.NextLine = pick(-1, 2000000);
  r.Sequence = static_cast<std::int16_t>(pick(1, 300));
  return r;
}

class DefinitionWorkbookTest : public ::testing::Test {
 protected:
  void makeStore(bool listMode, int lines, unsigned seed) {
    std::mt19937 rng(seed);
    FileHandle store = openRecipeSideFile("FİRMA"_w, listMode ? RecipeFileKind::ListDefinitions : RecipeFileKind::Recipes);
    for (int i = 1; i <= lines; ++i) store.put(i, randomLine(rng));
  }
  void useAsImport(const std::string& workbook) {
    // The import reads only KLVR952.XLS, so the workbook under test is moved to that name.
    std::filesystem::rename(folder.path() / workbook, folder.path() / "KLVR952.XLS");
  }
  TempFolder folder;
};

TEST_F(DefinitionWorkbookTest, ExportThenImportGivesTheSameStore) {
  for (bool listMode : {false, true}) {
    const char* file = listMode ? "FİRMA.LTD" : "FİRMA.REC";
    // A different seed for each file gives the two stores different lines.
    makeStore(listMode, 300, listMode ? 2 : 1);
    const auto before = folder.bytes(file);
    // The exported workbook is read back as the import, and its 300 lines are then written over
    // the same store.
    useAsImport(toUtf8(exportDefinitionWorkbook("FİRMA"_w, listMode).file));
    const DefinitionWorkbook read = readDefinitionWorkbook();
    ASSERT_EQ(read.problem, sheet::ImportProblem::None);
    ASSERT_EQ(read.lines.size(), 300u);
    // The test takes a false return as success.
    ASSERT_FALSE(importDefinitionLines("FİRMA"_w, listMode, read.lines));
    EXPECT_TRUE(folder.bytes(file) == before) << file;
    // The backup the import leaves matches the store as it was, which is also the store as it ends
    // up.
    EXPECT_TRUE(folder.bytes(listMode ? "952KLVR.LTD" : "952KLVR.REC") == before);
  }
  // A NUL flag, which no workbook holds, comes back as a blank: not a live line either.
  FileHandle store = openRecipeSideFile("FİRMA"_w, RecipeFileKind::Recipes);
  RecipeRecord line = store.get<RecipeRecord>(1);
  // A single NUL byte as the erased flag.
  line.Deleted = std::string_view("\0", 1);
  store.put(1, line);
  useAsImport(toUtf8(exportDefinitionWorkbook("FİRMA"_w, false).file));
  EXPECT_EQ(readDefinitionWorkbook().lines.at(0).Deleted.view(), " ");
}

TEST_F(DefinitionWorkbookTest, RowsEndAtTheFirstWithoutARecordNumberAndOnlyAnEmptyFlagIsALiveLine) {
  sheet::NewWorkbook book;
  // Nineteen header cells give the layout the import accepts; a twentieth column still holds the
  // flag.
  for (int c = 1; c <= 19; ++c) book.Cells(1, c, sheet::Cell::text("H"));
  // The row numbered "0" is the first without a record number, so reading ends there and the row
  // numbered "5" is never read. The row with "2,5" is still taken.
  const char* numbers[] = {"1", "7", "2,5", "0", "5"};
  for (int r = 0; r < 5; ++r) {
    book.Cells(r + 2, 1, sheet::Cell::text(numbers[r]));
    // The leading blanks of a code are kept as written.
    book.Cells(r + 2, 4, sheet::Cell::text("  KOD"));
    // A quantity that is not a number reads as 0.
    book.Cells(r + 2, 6, sheet::Cell::text(r == 1 ? "x" : "2.5"));
    // For the third row, a number too big for 32 bits is expected to give an OwnerRandomNumber of
    // 0.
    book.Cells(r + 2, 17, sheet::Cell::text("99999999999"));
    // The rows' flags are a word, an empty cell and one blank. Only the empty one becomes the live
    // flag "H"; the word gives its first letter, and the blank stays a blank.
    book.Cells(r + 2, 20, sheet::Cell::text(r == 0 ? "Evet" : r == 2 ? " " : ""));
  }
  useAsImport(book.Show());
  const DefinitionWorkbook read = readDefinitionWorkbook();
  ASSERT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.lines[0].Deleted.view(), "E");
  EXPECT_EQ(read.lines[1].Deleted.view(), "H");
  EXPECT_EQ(read.lines[2].Deleted.view(), " ");
  EXPECT_EQ(read.lines[0].Code.view().substr(0, 5), "  KOD");
  EXPECT_EQ(read.lines[0].Quantity, 2.5f);
  EXPECT_EQ(read.lines[1].Quantity, 0.0f);
  EXPECT_EQ(read.lines[2].OwnerRandomNumber, 0);
}

TEST_F(DefinitionWorkbookTest, AWorkbookOfAnotherLayoutIsRefused) {
  // Both eighteen and twenty-one header columns are refused, while nineteen are read.
  for (int headers : {18, 21}) {
    sheet::NewWorkbook book;
    for (int c = 1; c <= headers; ++c) book.Cells(1, c, sheet::Cell::text("H"));
    book.Cells(2, 1, sheet::Cell::number(1));
    useAsImport(book.Show());
    EXPECT_EQ(readDefinitionWorkbook().problem, sheet::ImportProblem::Layout) << headers;
  }
  // A one-byte file is not a workbook at all.
  folder.write("KLVR952.XLS", {'x'});
  EXPECT_EQ(readDefinitionWorkbook().problem, sheet::ImportProblem::Unreadable);
}

}  // namespace
}  // namespace kv
