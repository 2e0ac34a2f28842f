// The company list of the start-up dialog and the company name rule.
#include <gtest/gtest.h>

#include "base/text.h"
#include "files/files.h"
#include "product/company_names.h"
#include "support/company.h"

namespace kv {
namespace {

using testing::TempFolder;

TEST(CompanyNames, ListingOffersCompaniesSkipsBackupsAndDeletesEmptyFiles) {
  TempFolder folder;
  folder.write("ABC.DAT", std::vector<std::uint8_t>(1024, 0));
  folder.write("952KLVR.DAT", std::vector<std::uint8_t>(512, 0));
  folder.write("OLD.DAT", {});
  folder.write("OLD.ABC", std::vector<std::uint8_t>(436, 0));  // the empty company goes whole
  folder.write("abc.ABC", std::vector<std::uint8_t>(436, 0));
  folder.write("çağ2008.dat", std::vector<std::uint8_t>(512, 0));
  // Named as Windows matches files: "kirim.dat" is KIRIM's, and KİRİM another company.
  folder.write("kirim.dat", std::vector<std::uint8_t>(512, 0));
  folder.write("KİRİM.DAT", std::vector<std::uint8_t>(512, 0));
  // The backup file 952KLVR.DAT and the empty OLD.DAT are left out, and each name is upper-cased,
  // so "kirim.dat" is offered as KIRIM and "çağ2008.dat" as ÇAĞ2008.
  EXPECT_EQ(listCompanies(), (std::vector<std::string>{"ABC", "KIRIM", "KİRİM"_w, "ÇAĞ2008"_w}));
  // OLD.ABC went with its empty OLD.DAT, while abc.ABC is still there.
  EXPECT_EQ(listFiles("*.ABC"), std::vector<std::string>{"abc.ABC"});
  EXPECT_FALSE(fileExists("OLD.DAT"));
  // The backup is skipped in the list but is not deleted.
  EXPECT_TRUE(fileExists("952KLVR.DAT"));
}

TEST(CompanyNames, AFileNamedOnlyDotDatGivesAnEmptyEntry) {
  TempFolder folder;
  folder.write(".DAT", std::vector<std::uint8_t>(512, 0));
  // The name before ".DAT" is empty, and it is still offered, as "".
  EXPECT_EQ(listCompanies(), std::vector<std::string>{""});
}

TEST(CompanyNames, TypedNamesAreTrimmedAndUpperCasedTheTurkishWay) {
  EXPECT_EQ(normaliseCompanyName("  abc  "), "ABC");
  EXPECT_EQ(normaliseCompanyName("çağ2008"_w), "ÇAĞ2008"_w);
  // Upper-cased the Turkish way, dotted i becomes İ and dotless ı becomes I.
  EXPECT_EQ(normaliseCompanyName("ilık"_w), "İLIK"_w);
}

TEST(CompanyNames, OnlyCapitalLettersAndDigitsMakeAName) {
  // The empty name passes this check.
  EXPECT_TRUE(isValidCompanyName(""));
  EXPECT_TRUE(isValidCompanyName("KLVR952"));
  EXPECT_TRUE(isValidCompanyName("ÇAĞ2008"_w));
  EXPECT_FALSE(isValidCompanyName("MY CO"));
  EXPECT_FALSE(isValidCompanyName("A-1"));
  EXPECT_FALSE(isValidCompanyName("abc"));
  EXPECT_FALSE(isValidCompanyName("A.B"));
}

TEST(CompanyNames, TheBackupNameAndOverlongNamesAreRefused) {
  EXPECT_FALSE(isValidCompanyName("952KLVR"));
  EXPECT_FALSE(isValidCompanyName("952"));
  EXPECT_TRUE(isValidCompanyName("KLVR952"));
  EXPECT_TRUE(isValidCompanyName(std::string(200, 'A')));
  // The limit lies somewhere between 200 and 250 bytes.
  EXPECT_FALSE(isValidCompanyName(std::string(250, 'A')));
  // Turkish letters take two bytes each on disk.
  std::string turkish;
  for (int i = 0; i < 130; ++i) turkish += "Ş"_w;
  // 130 letters of two bytes each make 260 bytes. The name is refused, though 200 one-byte letters
  // pass, so the limit counts bytes and not letters.
  EXPECT_FALSE(isValidCompanyName(turkish));
}

}  // namespace
}  // namespace kv
