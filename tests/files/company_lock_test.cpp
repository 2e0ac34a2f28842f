// The company lock: a company is one program's at a time, for every user of a shared folder, and a lock
// file that cannot be used refuses the company rather than let it go unlocked; the shared backups are one
// command's at a time.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "files/company_lock.h"
#include "files/file_command.h"
#include "files/files.h"
#include "records/product_file.h"
#include "records/product_file_replacement.h"
#include "support/company.h"
#include "support/file_faults.h"
#include "support/other_program.h"

namespace kv::testing {
namespace {

// A lock file that a user cannot lock refuses the company, never letting it go unlocked: a folder, a link
// or a pipe in its place, one this user cannot read, or may only read while nobody holds it, and one that is
// not there in a folder this user may not write; and one made by a first program whose user's umask gave it
// no write access for others, or by an older program, still keeps a second user off, as does a POSIX lock
// that a file server takes on it for its clients. (What the start-up dialog says of each: its own tests.)
TEST(CompanyLock, ALockFileThatCannotBeUsedRefusesTheCompanyOrKeepsItHeld) {
  namespace fs = std::filesystem;
  TempFolder folder;
  {
    Company c;
    c.addAll({{"A", "Elma"}});
  }
  const fs::path lock = folder.path() / "KLVR952.~LCK";
  // How the first program holds it: as a company, or a POSIX lock of the whole file (a file server's), or a
  // flock (a desk of an earlier build).
  enum Holds { AsACompany, AsAFileServer, AsAnEarlierBuild };
  const struct {
    const char* name;
    std::function<void()> make;
    FileError::Kind refused;
    Holds holds = AsACompany;
    bool secondUser = false;  // the lock file or the folder is the first user's, and a second user's refused
  } cases[] = {
      {"AFolder", [&] { fs::create_directory(lock); }, FileError::Kind::LockUnusable},
      {"ALinkLeadingOutOfTheFolder", [&] { fs::create_symlink(folder.path() / "elsewhere" / "lock", lock); },
       FileError::Kind::LockUnusable},
      {"APipe", [&] { mkfifo(lock.c_str(), 0666); }, FileError::Kind::LockUnusable},
      {"UnreadableToTheUser",
       [&] {
         folder.write("KLVR952.~LCK", {});
         fs::permissions(lock, fs::perms::none);
       },
       FileError::Kind::LockUnusable},
      {"HeldByAUserWhoseUmaskLeftItClosed", [] { umask(077); }, FileError::Kind::Locked},
      {"HeldAndWritableOnlyByItsOwner",
       [&] {
         folder.write("KLVR952.~LCK", {});
         fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read);
       },
       FileError::Kind::Locked},
      {"ReadableOnlyAndHeldByNobody",
       [&] {
         folder.write("KLVR952.~LCK", {});
         fs::permissions(lock, fs::perms(0644));
       },
       FileError::Kind::LockUnusable, AsACompany, true},
      {"LockedByAFileServer",
       [&] {
         folder.write("KLVR952.~LCK", {});
         fs::permissions(lock, fs::perms(0666));
       },
       FileError::Kind::Locked, AsAFileServer},
      {"LockedByAnEarlierBuild", [&] { folder.write("KLVR952.~LCK", {}); }, FileError::Kind::Locked, AsAnEarlierBuild},
      {"NotThereInAFolderTheUserMayNotWrite",
       [&] { fs::permissions(folder.path(), fs::perms(0755)); },
       FileError::Kind::LockNotMade, AsACompany, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.secondUser && withoutASecondUser()) continue;
    // A lock file that can be used is held by a first program, made as the case says.
    const bool held = c.refused == FileError::Kind::Locked;
    std::optional<FirstProgram> first;
    if (held) {
      first.emplace([&](const std::function<void()>& pause) {
        c.make();
        std::optional<CompanyLock> company;
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (c.holds == AsACompany) company.emplace("KLVR952");
        else if (c.holds == AsAFileServer && fcntl(open(lock.c_str(), O_RDWR), F_SETLK, &whole) != 0) _exit(3);
        else if (c.holds == AsAnEarlierBuild && flock(open(lock.c_str(), O_RDWR), LOCK_EX | LOCK_NB) != 0) _exit(3);
        pause();
      });
    } else {
      c.make();
    }
    EXPECT_EQ(refusalAsAnotherUser([] { CompanyLock("KLVR952"); }), c.refused);
    if (first) {
      EXPECT_TRUE(fs::exists(lock));  // only a program that holds it removes it
      EXPECT_EQ(first->finish(), 0);
    }
    fs::remove(lock);
  }
  // A desk of an earlier build is refused the company while this program holds it.
  const CompanyLock ours("KLVR952");
  EXPECT_NE(flock(open(lock.c_str(), O_RDWR | O_CLOEXEC), LOCK_EX | LOCK_NB), 0);
  // KİRİM is not KIRIM, as on Windows: each its own company and lock.
  const FirstProgram kirim([](const std::function<void()>& pause) {
    const CompanyLock held("KIRIM");
    pause();
  });
  EXPECT_NO_THROW(CompanyLock("KİRİM"_w));
  EXPECT_EQ(kirim.finish(), 0);
}

// Anyone who may write the folder may remove or replace the lock file under the program that holds the
// company: a second program is refused all the same (it leaves no lock file of its own), the holder's next
// command takes the lock file again, and where a program that knows no other lock (an earlier build) took the
// company meanwhile, the holder's command writes nothing and the program has lost the company.
TEST(CompanyLock, ALockFileRemovedOrReplacedUnderItsHolderKeepsTheCompanyTheHolders) {
  namespace fs = std::filesystem;
  TempFolder folder;
  {
    Company c;
    c.addAll({{"A", "Elma"}});
  }
  const fs::path lock = folder.path() / "KLVR952.~LCK";
  const auto anEarlierBuildGetsIn = [&] {
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const bool in = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return in;
  };
  const struct {
    const char* name;
    std::function<void()> takeAway;
  } cases[] = {
      {"Removed", [&] { fs::remove(lock); }},
      {"ReplacedByAnotherFile",
       [&] {
         folder.write("other", {});
         fs::rename(folder.path() / "other", lock);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FirstProgram holder([&](const std::function<void()>& pause) {
      const CompanyLock ours("KLVR952");
      c.takeAway();
      pause();
      FileCommand("KLVR952").commit();  // takes its lock file again
      pause();
    });
    EXPECT_EQ(refusalInAnotherProgram([] { CompanyLock("KLVR952"); }), FileError::Kind::Locked);
    ASSERT_TRUE(holder.goOn());
    EXPECT_EQ(refusalInAnotherProgram([] { CompanyLock("KLVR952"); }), FileError::Kind::Locked);
    EXPECT_FALSE(anEarlierBuildGetsIn());
    EXPECT_EQ(holder.finish(), 0);
  }
  const std::vector<std::uint8_t> before = folder.bytes("KLVR952.DAT");
  const FirstProgram holder([&](const std::function<void()>& pause) {
    ProductFile products;
    products.open("KLVR952");
    fs::remove(lock);
    pause();
    ProductRecord r = products.read(1);
    r.Name = "Ayva";
    try {
      products.write(1, r);
    } catch (const FileError& e) {
      _exit(e.kind() == FileError::Kind::LockLost && lockLost("KLVR952") ? 0 : 4);
    }
    _exit(5);
  });
  const int earlier = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_EQ(flock(earlier, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(holder.finish(), 0);
  close(earlier);
  EXPECT_EQ(folder.bytes("KLVR952.DAT"), before);
}

// A lock call that fails refuses the company with words that fit a lock call, but where a local disk says it
// keeps no locks at all: there the company is used without them, and nothing is left behind. A network disk
// that says so may keep them for its other desks (an NFS client whose lock service is down).
TEST(CompanyLock, ALockCallThatFailsRefusesTheCompanyButOnALocalDiskThatKeepsNoLocks) {
  TempFolder folder;
  const struct {
    const char* name;
    int error;
    bool networkDisk;
    bool goesWithout;
  } cases[] = {
      {"NoLocksOnALocalDisk", EOPNOTSUPP, false, true},
      {"NoLockServiceOnANetworkDisk", ENOLCK, true, false},
      {"NoLocksOnANetworkDisk", EOPNOTSUPP, true, false},
      {"AnInvalidLockCall", EINVAL, false, false},
      {"ADiskThatFails", EIO, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileFault refused{c.error};
    refused.networkDisk = c.networkDisk;
    FailOn lockCalls(FileOp::Lock, "KLVR952.~LCK", refused);
    try {
      const CompanyLock company("KLVR952");
      EXPECT_TRUE(c.goesWithout);
      EXPECT_FALSE(company.held());
      EXPECT_TRUE(goesWithoutLocks("KLVR952"));
    } catch (const FileError& e) {
      EXPECT_FALSE(c.goesWithout);
      EXPECT_EQ(e.kind(), FileError::Kind::LockUnusable);
      EXPECT_EQ(e.op(), FileOp::Lock);
      EXPECT_EQ(e.systemError(), c.error);
    }
    EXPECT_TRUE(listFiles("*").empty());
  }
}

// Two programs that replace two companies of one folder at the same moment make their steps onto the shared
// backups one after the other: the backups are one company's set, never a mix. The first is held between
// its two backups while the second comes to its own.
TEST(CompanyLock, TwoCompaniesReplacedAtOnceLeaveTheBackupsOneCompanysSet) {
  TempFolder folder;
  using Backups = std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>>;
  std::map<std::string, Backups> old;
  for (const std::string company : {"A", "B"}) {
    Company(company).add(company);
    old[company] = {folder.bytes(company + ".DAT"), folder.bytes(company + ".ABC")};
  }
  const auto replace = [](const char* company) {
    std::vector<std::uint8_t> records(ProductRecord::Length);
    makeProduct("K").encode(records.data());
    return replaceProductFile(company, records, quietInsertPolicy()).replaced;
  };
  const FirstProgram first([&](const std::function<void()>& pause) {
    struct PauseBetweenTheBackups : FileFaults {
      std::function<void()> pause;
      std::optional<FileFault> fail(FileOp op, std::string_view name, std::int32_t) override {
        if (op == FileOp::Rename && name == "952KLVR.ABC") pause();
        return std::nullopt;
      }
    } between;
    between.pause = pause;
    setFileFaults(&between);
    if (!replace("A")) _exit(1);
  });
  ASSERT_GT(first.pid, 0);
  const pid_t second = fork();
  if (second == 0) _exit(replace("B") ? 0 : 1);
  usleep(300000);  // the second comes to its backups meanwhile
  EXPECT_EQ(first.finish(), 0);
  int status = 0;
  ASSERT_EQ(waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const Backups now = {folder.bytes("952KLVR.DAT"), folder.bytes("952KLVR.ABC")};
  EXPECT_TRUE(now == old["A"] || now == old["B"]);
}

}  // namespace
}  // namespace kv::testing
