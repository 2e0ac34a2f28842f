// Who may use the files the layer makes in a shared folder, and what a user may replace there: each case
// plays a second user (nobody, of the group nogroup), where the tests can.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "commands_cut_short.h"
#include "files/command_recovery.h"
#include "files/file_error_message.h"
#include "files/company_lock.h"
#include "files/files.h"
#include "records/product_file.h"
#include "records/product_file_replacement.h"
#include "support/company.h"
#include "support/interruptions.h"
#include "support/other_program.h"
#include "support/umask.h"

namespace kv::testing {
namespace {

// The company's product file replaced by one record, as a sort or an import replaces it.
bool replacedByOneRecord() {
  std::vector<std::uint8_t> records(ProductRecord::Length);
  makeProduct("K", "Kalıp").encode(records.data());
  return replaceProductFile("KLVR952", records, quietInsertPolicy()).replaced;
}

// A shared folder is every user's: what one user's program makes there, or puts in place of a file, another
// user's program opens, whatever the first user's umask: a new company's first files in a group folder, and
// what a whole-file job (a sort) puts in place of a group's files, which keep their mode and group. A company
// copied in by hand keeps its copy's modes until its owner's program opens it: the other user is refused,
// told whose files they are.
TEST(FileAccess, WhatOneUserMakesOrReplacesInASharedFolderAnotherUserOpens) {
  namespace fs = std::filesystem;
  if (withoutASecondUser()) return;
  TempFolder folder;
  const auto toTheGroup = [](const fs::path& p, mode_t mode) {
    return chown(p.c_str(), static_cast<uid_t>(-1), 65534) == 0 && chmod(p.c_str(), mode) == 0;
  };
  // A company as a copy by hand leaves it in a group folder: the files its owner's, without the group's write.
  const auto copiedByHand = [&] {
    ASSERT_TRUE(toTheGroup(folder.path(), 02775));
    {
      Company c;
      c.addAll({{"B"}, {"A"}});
    }
    for (const char* file : {"KLVR952.DAT", "KLVR952.ABC"}) ASSERT_EQ(chmod((folder.path() / file).c_str(), 0644), 0);
  };
  const struct {
    const char* name;
    std::function<void()> make;
    FileError::Kind refused = static_cast<FileError::Kind>(100);
  } cases[] = {
      {"TheFirstFilesOfANewCompanyInAGroupFolder",
       [&] {
         ASSERT_TRUE(toTheGroup(folder.path(), 02775));
         Company c;
         c.addAll({{"B"}, {"A"}});
       }},
      {"TheFilesAWholeFileJobPutsInPlaceOfAGroupsFiles",
       [&] {
         {
           Company c;
           c.addAll({{"B"}, {"A"}});
         }
         ASSERT_TRUE(toTheGroup(folder.path(), 0775));
         for (const char* file : {"KLVR952.DAT", "KLVR952.ABC"}) ASSERT_TRUE(toTheGroup(folder.path() / file, 0660));
         ASSERT_TRUE(replacedByOneRecord());
       }},
      {"ACompanyCopiedByHand", copiedByHand, FileError::Kind::OtherUsersFile},
      {"ACompanyCopiedByHandOnceItsOwnerOpenedIt",
       [&] {
         copiedByHand();
         recoverInterruptedCommand("KLVR952");
       }},
  };
  const UmaskSet mask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    c.make();
    EXPECT_EQ(refusalAsAnotherUser([] {
                FileHandle data("KLVR952.DAT", 1);
                FileHandle index("KLVR952.ABC", 1);
              }),
              c.refused);
    for (const std::string& file : listFiles("*")) fs::remove(folder.path() / toUtf8(file));
  }
}

// In a shared folder whose sticky bit keeps each user's files theirs (1777, as /tmp), no replacement is
// left waiting for the company's next opening: one of the user's own company goes through where the
// backups are another user's, which stay as they are (the user is told), and one of another user's company
// is refused before anything changes.
TEST(FileAccess, InAStickyFolderAReplacementIsMadeOrRefusedNeverLeftUnfinished) {
  namespace fs = std::filesystem;
  if (withoutASecondUser()) return;
  TempFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
  folder.write("952KLVR.DAT", {'o', 'l', 'd'});
  folder.write("952KLVR.ABC", {'o', 'l', 'd'});
  for (const bool theUsers : {true, false}) {
    SCOPED_TRACE(theUsers ? "TheUsersCompanyAnotherUsersBackups" : "AnotherUsersCompany");
    if (!theUsers) {
      Company c;
      c.addAll({{"B"}, {"A"}});
    }
    const std::vector<std::uint8_t> before = folder.bytes("KLVR952.DAT");
    EXPECT_EQ(asAnotherUser([&] {
                if (theUsers) {
                  Company c;
                  c.addAll({{"B"}, {"A"}});
                }
                const bool replaced = replacedByOneRecord();
                if (isUnfinished("KLVR952")) return 1;
                if (replaced != theUsers) return 2;
                return takeBackupsNotRenewed().size() == (theUsers ? 2u : 0u) ? 0 : 3;
              }),
              0);
    EXPECT_EQ(folder.bytes("952KLVR.DAT"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(folder.bytes("952KLVR.ABC"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    if (theUsers) {
      EXPECT_EQ(folder.bytes("KLVR952.DAT").size(), static_cast<std::size_t>(ProductRecord::Length));
    } else {
      EXPECT_EQ(folder.bytes("KLVR952.DAT"), before);
    }
    EXPECT_TRUE(listFiles("*.~*").empty());  // no temporary, side or lock file is left
    for (const std::string& file : listFiles("KLVR952.*")) fs::remove(folder.path() / toUtf8(file));
  }
}

// In such a folder another user's command cut short does not keep the company from a user: what this user's
// program may do (the rollback of a journal whose files it may write) it does, and the journal it may not
// remove is emptied; what it may not (the renames of another user's files) it refuses before anything
// changes, naming the user who must open the company.
TEST(FileAccess, InAStickyFolderAnotherUsersCommandCutShortIsPutBackOrNamesItsUser) {
  if (withoutASecondUser()) return;
  const passwd* me = getpwuid(geteuid());  // the user who must open the company: root, where the tests run as root
  ASSERT_NE(me, nullptr);
  const std::string user = me->pw_name;
  const std::string mustOpen = "\"" + user + "\" açmalı";
  TempFolder folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
  const struct {
    const char* name;
    void (*interrupt)();
    int refused;  // the kind of the refusal, 100 for none
  } cases[] = {
      {"TheirSaveWithItsJournalReady", savedHalfway, 100},
      {"TheirImportWithItsIntentReady", importedHalfway, static_cast<int>(FileError::Kind::OtherUsersCommand)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Company company;
      company.addAll({{"C", "Zeytin"}, {"A", "Elma"}, {"B", "Armut"}});
    }
    c.interrupt();
    const FolderState cut = folderState();
    EXPECT_EQ(asAnotherUser([&] {
                try {
                  if (recoverInterruptedCommand("KLVR952").outcome != InterruptedCommand::Outcome::PutBack) return 1;
                  // And this user's own commands go through, over the emptied journal they may not remove.
                  ProductFile products;
                  products.open("KLVR952");
                  ProductRecord r = products.read(1);
                  r.Name = "Yeni";
                  products.write(1, r);
                  return 100;
                } catch (const FileError& e) {
                  const std::string told = toUtf8(fileErrorMessage(e).text);
                  return told.find(mustOpen) != std::string::npos ? static_cast<int>(e.kind()) : 2;
                }
              }),
              c.refused);
    if (c.refused == 100) {
      EXPECT_EQ(trim(Company().record(1).Name.view()), "Yeni");
      EXPECT_TRUE(folder.bytes("KLVR952.~JNL").empty());
    } else {
      EXPECT_TRUE(folderState() == cut);
    }
    for (const std::string& file : listFiles("*")) std::filesystem::remove(folder.path() / toUtf8(file));
  }
}

}  // namespace
}  // namespace kv::testing
