// The command on a company's files, as a window's job runs it: what it does with the side files it finds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "commands_cut_short.h"
#include "files/command_recovery.h"
#include "files/company_lock.h"
#include "files/file_command.h"
#include "files/file_error_message.h"
#include "files/files.h"
#include "records/product_file.h"
#include "support/company.h"
#include "support/interruptions.h"

namespace kv::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = InterruptedCommand::Outcome;

// A command of the session that finds side files (left by a tidying up that failed) never applies them onto a
// file the program holds open, which would go on with the old file: it refuses, and the company waits for its
// next opening. One that cannot be applied is kept aside and told in the opening's words.
TEST(FileCommand, ACommandOfTheSessionAppliesNoneOntoAnOpenFileAndTellsOneItCannotApply) {
  const struct {
    const char* name;
    void (*interrupt)();
    bool damaged;
    std::optional<FileError::Kind> refused;  // none: the command runs
    Outcome atTheOpening;
  } cases[] = {
      {"ReadyIntent", importedHalfway, false, FileError::Kind::Unfinished, Outcome::Completed},
      {"ReadyJournal", savedHalfway, false, FileError::Kind::Unfinished, Outcome::PutBack},
      {"DamagedJournal", savedHalfway, true, FileError::Kind::SideFileDamaged, Outcome::None},
      // A journal of nothing written yet changes nothing: it goes.
      {"ReadyJournalOfNothingWritten", [] { savedUpTo(FileOp::Write, "KLVR952.ABC"); }, false, {}, Outcome::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    {
      Company company;
      company.addAll({{"C", "Zeytin"}, {"A", "Elma"}, {"E", "Erik"}, {"B", "Armut"}});
    }
    c.interrupt();
    if (c.damaged) folder.write("KLVR952.~JNL", Bytes(40, 1));
    const FolderState before = folderState();
    {
      const FileHandle held("KLVR952.DAT", 1);
      try {
        const FileCommand command("KLVR952");
        EXPECT_FALSE(c.refused) << "the command ran";
      } catch (const FileError& e) {
        EXPECT_EQ(e.kind(), c.refused);
        const std::string told = toUtf8(fileErrorMessage(e).text);
        EXPECT_EQ(told.find("\"KLVR952-BOZUK1.JNL\" adıyla saklandı") != std::string::npos, c.damaged) << told;
      }
    }
    EXPECT_EQ(isUnfinished("KLVR952"), c.refused == FileError::Kind::Unfinished);
    // A damaged one is kept aside, one that changes nothing goes, nothing more.
    EXPECT_EQ(folderState() == before, c.refused == FileError::Kind::Unfinished);
    EXPECT_EQ(recoverInterruptedCommand("KLVR952").outcome, c.atTheOpening);
  }
}

// A command whose journal could not be written, nor removed again, has changed nothing that a journal must
// put back: it is an ordinary failure. The window's files show what they held, the company stays open, the
// journal left behind applies nothing, and the next save goes through.
TEST(FileCommand, ASaveWhoseJournalCannotBeMadeNorRemovedFailsAndMayBeTriedAgain) {
  TempFolder folder;
  {
    Company company;
    company.addAll({{"A", "Elma"}, {"B", "Armut"}});
  }
  struct JournalFaults : FileFaults {
    std::optional<FileFault> fail(FileOp op, std::string_view name, std::int32_t) override {
      if (name != "KLVR952.~JNL" || (op != FileOp::Write && op != FileOp::Delete)) return std::nullopt;
      return FileFault{EIO, op == FileOp::Write};
    }
  };
  ProductFile products;
  products.open("KLVR952");
  ProductRecord r = products.read(1);
  r.Name = "Yeni";
  {
    JournalFaults faults;
    setFileFaults(&faults);
    try {
      products.write(1, r);
      ADD_FAILURE() << "the save went through";
    } catch (const FileError& e) {
      EXPECT_EQ(e.kind(), FileError::Kind::Io);
    }
    setFileFaults(nullptr);
  }
  EXPECT_FALSE(isUnfinished("KLVR952"));
  EXPECT_EQ(trim(products.read(1).Name.view()), "Elma");
  products.write(1, r);
  products.close();
  EXPECT_EQ(recoverInterruptedCommand("KLVR952").outcome, Outcome::None);
  EXPECT_EQ(trim(Company().record(1).Name.view()), "Yeni");
}

}  // namespace
}  // namespace kv::testing
