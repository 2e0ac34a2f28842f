#include "files/command_recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/command_recovery_internal.h"
#include "files/company_lock.h"
#include "files/file_access.h"
#include "files/file_calls.h"
#include "files/file_names.h"
#include "files/folder_files.h"
#include "files/folder_files_internal.h"
#include "files/working_folder.h"
#include "files/side_files.h"

namespace kv {

using namespace files_internal;
namespace sf = side_files;

namespace {

// A side file that is damaged, or does not fit the files, is never applied. It is kept under a name no
// command uses and no opening reads.
std::string keepAside(const std::string& name, const std::string& company, std::string_view extension) {
  try {
    return renameToNewName(name, company + "-BOZUK", extension);
  } catch (const FileError&) {
    return name;
  }
}

bool there(const std::string& name) { return resolve(name, FileOp::Read).exists; }

// A side file that holds nothing is no command: one that another user's program could not remove and emptied
// (removeSideFile), or one that was never written. It goes without a word, where it can.
bool goneIfEmpty(const std::string& name) {
  if (fileLengthByName(name) != 0) return false;
  sf::removeSideFile(name);
  return true;
}

// What a recovery would apply onto a file the program holds open, which would go on with the old file and
// its content: the command that found it refuses, and the company waits for its next opening, when the
// program holds none of its files.
[[noreturn]] void refuseUnderOpenFile(const std::string& company, const std::string& name, FileOp op) {
  leaveUnfinished(company, op == FileOp::Rename ? LeftAs::Completed : LeftAs::PutBack);
  throw FileError(FileError::Kind::Unfinished, op, name, 0, "a side file to apply onto a file the program holds open");
}

// In a folder whose sticky bit keeps each user's files theirs, what a side file would do to another user's
// files only that user's program may do: refused before anything changes, naming the user whose command it
// was (the side file's owner). `writes`: the files it writes into, else those it renames or removes.
void checkMayDo(const std::string& sideFile, const std::vector<std::string>& names, bool writes) {
  for (const std::string& name : names) {
    const Resolved r = resolve(name, FileOp::Rename);
    if (!r.exists || (writes ? mayWrite(r.path) : mayReplace(r.path))) continue;
    const Resolved side = resolve(sideFile, FileOp::Read);
    throw FileError(FileError::Kind::OtherUsersCommand, writes ? FileOp::Write : FileOp::Rename, side.name, EPERM,
                    "another user's command, on files that only that user may change", {}, ownerOf(side.path));
  }
}

// The company's own side files only; its lock is held. `filesHeld`: the program may hold the company's files
// open (a command of the session finds them), so nothing is applied onto an open file.
InterruptedCommand recover(const std::string& company, bool filesHeld) {
  using O = InterruptedCommand::Outcome;
  InterruptedCommand result;
  const std::string intentName = sf::intentName(company);
  const std::string journalName = sf::journalName(company);
  // Neither side file is applied: both are kept aside, the one that failed named.
  auto refuse = [&](const std::string& name, O outcome) {
    const std::string disk = diskName(name);
    result = {outcome, disk, keepAside(disk, company, name == intentName ? "INT" : "JNL")};
    if (name == intentName && there(journalName)) keepAside(diskName(journalName), company, "JNL");
    return result;
  };
  bool journalDecides = true;
  if (there(intentName) && !goneIfEmpty(intentName)) {
    const sf::ReadIntent intent = sf::readIntent(diskName(intentName));
    switch (intent.state) {
      case sf::SideState::Incomplete:  // no rename was made; the journal, if any, puts the rest back
        if (intent.whole && !sf::intentFinds(intent.steps, company, sf::IntentFinds::Sources))
          return refuse(intentName, O::Damaged);
        sf::removeSideFile(intentName);
        result.outcome = O::PutBack;
        break;
      case sf::SideState::Ready: {  // the writes in place were made before it: the journal is not needed
        const std::optional<std::vector<sf::IntentStep>> left =
            sf::intentFinds(intent.steps, company, sf::IntentFinds::SourcesOrTargets);
        if (!left) return refuse(intentName, O::Foreign);
        if (filesHeld)
          for (const sf::IntentStep& step : *left)
            for (const std::string* name : {&step.from, &step.to})
              if (!name->empty() && fileIsOpen(*name)) refuseUnderOpenFile(company, *name, FileOp::Rename);
        std::vector<std::string> moved;
        for (const sf::IntentStep& step : *left) {
          moved.push_back(step.from);
          if (!step.to.empty() && !isBackupFile(step.to)) moved.push_back(step.to);
        }
        checkMayDo(intentName, moved, false);
        checkMayDo(intentName, {intentName, journalName}, true);  // to be removed, or emptied where they cannot
        sf::applyIntent(*left, company);
        sf::removeAfterItsRenames(company, true);
        result.outcome = O::Completed;
        journalDecides = false;
        break;
      }
      case sf::SideState::Damaged: return refuse(intentName, O::Damaged);
    }
  }
  if (journalDecides && there(journalName) && !goneIfEmpty(journalName)) {
    const sf::ReadJournal journal = sf::readJournal(diskName(journalName), company);
    switch (journal.state) {
      case sf::SideState::Incomplete:  // cut short before the first write in place
        if (journal.whole && !sf::journalFinds(journal.files, company, sf::JournalFinds::Old))
          return refuse(journalName, O::Damaged);
        sf::removeSideFile(journalName);
        syncFolder(company);
        break;
      case sf::SideState::Ready:
        if (!sf::journalFinds(journal.files, company, sf::JournalFinds::OldOrNew))
          return refuse(journalName, O::Foreign);
        // One whose files hold what it would put back (its command never wrote in place, or was rolled back
        // already) changes nothing, also under a file the program holds open: it only goes.
        if (!sf::journalFinds(journal.files, company, sf::JournalFinds::Old)) {
          if (filesHeld)
            for (const sf::JournalFile& f : journal.files)
              if (fileIsOpen(f.name)) refuseUnderOpenFile(company, f.name, FileOp::Write);
          std::vector<std::string> written{journalName}, made;
          for (const sf::JournalFile& f : journal.files) (f.made() ? made : written).push_back(f.name);
          checkMayDo(journalName, written, true);
          checkMayDo(journalName, made, false);
          sf::rollBack(journal.files, company);
        }
        sf::removeSideFile(journalName);
        syncFolder(company);
        break;
      case sf::SideState::Damaged: return refuse(journalName, O::Damaged);
    }
    result.outcome = O::PutBack;
  }
  return result;
}

// A company copied into a shared folder by hand keeps the modes its copy gave it (0644 under the usual
// umask), which shut the folder's group out. Its owner's opening gives the company's files that the user
// owns what the folder gives the files the program makes (shareAsTheFolder), which only ever adds rights.
// The lock file is every user's already, and a temporary is its command's alone.
void shareOwnFilesAsTheFolder(const std::string& company) {
  for (const std::string& name : listFiles(company + ".*")) {
    if (foldName(name) == lockFileName(company) || isTemporaryName(name)) continue;
    FdGuard fd{::open((workingFolder() / toUtf8(name)).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    struct stat st {};
    if (fd.fd >= 0 && ::fstat(fd.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
      files_internal::shareAsTheFolder(fd.fd);
  }
}

// A command's temporary files outlive it only when it was cut short.
void removeTemporaries(const std::string& company) {
  for (const std::string& name : listFiles(company + ".*.~*"))
    if (isTemporaryOf(name, company)) deleteFileQuietly(name);
}

}  // namespace

void files_internal::recoverUnderTheSession(const std::string& company) {
  if (!hasCommandSideFiles(company)) return;
  const InterruptedCommand left = recover(company, true);
  if (left.outcome == InterruptedCommand::Outcome::Damaged || left.outcome == InterruptedCommand::Outcome::Foreign)
    throw keptAsideError(left);
}

InterruptedCommand recoverInterruptedCommand(std::string_view company) {
  const std::string name(company);
  checkOneSpellingEach(name);
  const CompanyLock lock = CompanyLock::forRecovery(name);
  const std::optional<LeftAs> left = leftUnfinished(name);
  InterruptedCommand result = recover(name, false);
  // A company this program left for this opening: where no side file decides, what it knew when it left
  // the company is what the files hold, and it is told all the same.
  if (result.outcome == InterruptedCommand::Outcome::None && left)
    result.outcome = *left == LeftAs::Completed || *left == LeftAs::EitherOrKept
                         ? InterruptedCommand::Outcome::Completed
                         : InterruptedCommand::Outcome::PutBack;
  if (result.outcome != InterruptedCommand::Outcome::Damaged && result.outcome != InterruptedCommand::Outcome::Foreign)
    removeTemporaries(name);
  // What waited for this opening is done, or kept aside.
  unfinishedCompleted(name);
  shareOwnFilesAsTheFolder(name);
  return result;
}

FileError keptAsideError(const InterruptedCommand& found) {
  const bool damaged = found.outcome == InterruptedCommand::Outcome::Damaged;
  return FileError(damaged ? FileError::Kind::SideFileDamaged : FileError::Kind::SideFileForeign, FileOp::Read,
                   found.damagedFile, 0, damaged ? "a damaged side file" : "a side file of other files", found.keptAs);
}

bool hasCommandSideFiles(std::string_view company) {
  return there(sf::journalName(company)) || there(sf::intentName(company));
}

}  // namespace kv
