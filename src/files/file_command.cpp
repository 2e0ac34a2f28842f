#include "files/file_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "base/text.h"
#include "files/command_replacement.h"
#include "files/command_recovery_internal.h"
#include "files/company_lock.h"
#include "files/file_calls.h"
#include "files/file_names.h"
#include "files/folder_files.h"
#include "files/open_files_internal.h"
#include "files/side_files.h"
#include "files/write_keeper.h"

namespace kv {

using namespace files_internal;
namespace sf = side_files;

namespace {

// The command keeps the old content of what it overwrites by pages.
using side_files::kPageSize;

// A file the command writes in place: its length and the old bytes of every page written, as they were
// when the command began. The pages are also the ones to write at commit. A file the command makes is one
// of these too, absent before: it is made on disk at commit, after the journal that says so.
struct Pending {
  std::shared_ptr<Image> image;
  std::int64_t oldLength = 0;
  std::map<std::int64_t, std::vector<std::uint8_t>> oldPages;
  bool made = false;
  bool touched = false;  // some of its pages reached the file: an undo writes them back
};

// The running command, which the images hand their writes to while it runs.
struct Running final : WriteKeeper {
  void madeFile(const fs::path& path) override;
  bool makesLater(const std::shared_ptr<Image>& img) override;
  bool forgets(const std::shared_ptr<Image>& img) override;
  bool takesWrite(const std::shared_ptr<Image>& img, std::int64_t offset,
                  std::span<const std::uint8_t> data) override;
  bool holds(const Image& img) const override;

  std::string company;
  CompanyLock lock;
  int depth = 0;
  CommandState state = CommandState::Holding;
  std::vector<Pending> files;  // in the order first written
  std::map<const Image*, std::size_t> index;
  std::set<fs::path> made;  // files the command created: written straight to disk
  std::vector<sf::IntentStep> steps;  // of its replacement, once it has one
};

std::optional<Running>& current() {
  static std::optional<Running> r;
  return r;
}

bool past(const Running& r, CommandState s) { return static_cast<int>(r.state) >= static_cast<int>(s); }
// A journal was begun: the command wrote in place before it went to disk.
bool journaled(const Running& r) { return !r.files.empty() && past(r, CommandState::JournalWriting); }

Pending& pendingFor(Running& r, const std::shared_ptr<Image>& img, bool made = false) {
  auto it = r.index.find(img.get());
  if (it != r.index.end()) return r.files[it->second];
  r.index.emplace(img.get(), r.files.size());
  Pending p;
  p.image = img;
  p.oldLength = static_cast<std::int64_t>(img->bytes.size());
  p.made = made;
  r.files.push_back(std::move(p));
  return r.files.back();
}

// The journal holds only the bytes that changed (a cost, a pointer), not whole pages: a command that
// touches thousands of records keeps its journal small. Measured on the refresh of 5000 costs: 159 KB of
// journal against 2,1 MB for the held pages whole, and the refresh 15-20% faster; a save's journal is 61
// bytes against 571, at the same speed. Changes a few bytes apart make one run; a run
// never crosses a page, so that each lies in one sector of the disk and a power cut leaves it whole, old
// or new. With each run goes a checksum of its new bytes, and with each file its new length, so that a
// journal is applied only to the files it was written for.
sf::JournalFile journalOf(const Pending& p) {
  constexpr std::size_t kJoin = 16;
  const std::vector<std::uint8_t>& now = p.image->bytes;
  sf::JournalFile f{p.image->name, p.oldLength, static_cast<std::int64_t>(now.size()), {}, {}};
  if (p.made) {
    f.oldLength = sf::JournalFile::kAbsent;
    for (std::size_t at = 0; at < now.size(); at += kPageSize)
      f.newPages.push_back(sf::checksum(
          std::span<const std::uint8_t>(now).subspan(at, std::min<std::size_t>(kPageSize, now.size() - at))));
    return f;
  }
  for (const auto& [page, old] : p.oldPages) {
    const std::size_t base = static_cast<std::size_t>(page * kPageSize);
    std::size_t i = 0;
    while (i < old.size()) {
      if (old[i] == now[base + i]) {
        ++i;
        continue;
      }
      std::size_t end = i + 1, same = 0;
      for (std::size_t j = end; j < old.size() && same < kJoin; ++j) {
        if (old[j] == now[base + j]) {
          ++same;
        } else {
          same = 0;
          end = j + 1;
        }
      }
      sf::JournalRun run;
      run.oldBytes.assign(old.begin() + static_cast<long>(i), old.begin() + static_cast<long>(end));
      run.newSum = sf::checksum(std::span<const std::uint8_t>(now.data() + base + i, end - i));
      f.runs.emplace(static_cast<std::int64_t>(base + i), std::move(run));
      i = end;
    }
  }
  return f;
}

std::vector<sf::JournalFile> journalOf(const Running& r) {
  std::vector<sf::JournalFile> files;
  files.reserve(r.files.size());
  for (const Pending& p : r.files) files.push_back(journalOf(p));
  return files;
}

void restoreImages(Running& r) {
  for (Pending& p : r.files) {
    std::vector<std::uint8_t>& bytes = p.image->bytes;
    bytes.resize(static_cast<std::size_t>(p.oldLength));
    for (const auto& [page, old] : p.oldPages)
      if (!old.empty()) std::memcpy(bytes.data() + page * kPageSize, old.data(), old.size());
  }
}

// The journal first, ready and durable; then every page written, in runs, and each file flushed.
void flushInPlace(Running& r) {
  if (r.state != CommandState::Holding) return;
  if (r.files.empty()) {
    r.state = CommandState::InPlaceSynced;
    return;
  }
  r.state = CommandState::JournalWriting;
  sf::writeJournal(sf::journalName(r.company), journalOf(r));
  r.state = CommandState::WritingInPlace;
  bool made = false;
  for (Pending& p : r.files) {
    Image& img = *p.image;
    const auto size = static_cast<std::int64_t>(img.bytes.size());
    if (p.made) {
      made = true;
      makeOnDisk(img);
      writeAll(img.fd, img.name, 0, img.bytes);
      syncCall(img.fd, img.name);
      continue;
    }
    for (auto it = p.oldPages.begin(); it != p.oldPages.end();) {
      const std::int64_t first = it->first;
      std::int64_t last = first;
      for (++it; it != p.oldPages.end() && it->first == last + 1; ++it) last = it->first;
      const std::int64_t from = first * kPageSize;
      const std::int64_t to = std::min((last + 1) * kPageSize, size);
      if (to <= from) continue;
      const std::span<const std::uint8_t> run(img.bytes.data() + from, static_cast<std::size_t>(to - from));
      std::size_t done = 0;
      try {
        writeAll(img.fd, img.name, from, run, 0, &done);
      } catch (const FileError&) {
        if (done > 0) p.touched = true;
        throw;
      }
      p.touched = true;
    }
    syncCall(img.fd, img.name);
  }
  // The files made are in the folder before the journal that would remove them goes.
  if (made) syncFolder(r.company);
  r.state = CommandState::InPlaceSynced;
}

// A committed command's side files, in the order that keeps a power cut from rolling back its renames.
void removeSideFiles(const Running& r) { sf::removeAfterItsRenames(r.company, journaled(r)); }

// A committed command is never undone: its renames are made now, or, when they keep failing, at the next
// opening of the company, whose files wait until then.
void complete(Running& r) {
  if (r.state == CommandState::Committed) {
    try {
      sf::applyIntent(r.steps, r.company);
    } catch (const FileError&) {
      r.state = CommandState::Unfinished;
    }
  }
  if (r.state == CommandState::Unfinished) {
    leaveUnfinished(r.company, LeftAs::Completed);
    return;
  }
  try {
    removeSideFiles(r);
  } catch (const FileError&) {
    // The renames are made; the next command of the company, or its next opening, removes what is left.
  }
}

// The files the command made are gone again, but for those a file number still holds: an open outside a
// command would have made them, empty, and so they are. `onDisk`: the files that reached the disk, which must
// go (throws FileError); else those that did not, made empty where a file number holds them, where the disk
// lets it (an image that stays in memory is made by the next write or command).
void unmake(Running& r, bool onDisk) {
  for (Pending& p : r.files) {
    if (!p.made || p.image->madeLater == onDisk) continue;
    Image& img = *p.image;
    if (!onDisk) {
      if (img.handles > 0) {
        try {
          makeOnDisk(img);
        } catch (const FileError&) {
        }
      }
    } else if (img.handles > 0) {
      truncateCall(img.fd, img.name, 0);
    } else {
      unlinkCall(img.path, img.name);
      img.madeLater = true;  // nothing of it is on disk
    }
  }
}

// The disk may hold what the command wrote, or its intent, and cannot be put back now: the images keep what
// the command wrote (they are never put back over files that may not be), and the company waits for its
// next opening, which puts the files right from the side files; until then the program does not use them.
// `left`: what that opening will make of them.
void leaveForNextOpening(Running& r, LeftAs left) {
  r.state = CommandState::Unfinished;
  leaveUnfinished(r.company, left);
}

// Everything as it was when the command began: the files first, from the old pages the command still holds,
// and the images only once the disk is back. Some of it must reach the disk, else the company is left for
// its next opening: an intent that may be ready goes (it would complete the command), and what reached the
// files goes back. The rest may fail and is no failure of the undo: a journal whose files are back, or one
// that was never followed by a write, and an intent that was never ready, apply nothing, and the next
// command or opening removes them without a word; a file a handle holds that the command was to make stays
// in its image until a write makes it.
void undo(Running& r) {
  if (past(r, CommandState::Committed)) {
    complete(r);
    return;
  }
  if (r.state == CommandState::JournalRemoved) {  // done on disk, but a power cut may still bring the journal back
    leaveForNextOpening(r, LeftAs::EitherOrKept);
    return;
  }
  bool intentGone = true;
  if (past(r, CommandState::IntentWriting)) {
    const bool mayBeReady = r.state == CommandState::IntentReadying;
    try {
      sf::removeSideFile(sf::intentName(r.company));
      if (mayBeReady) syncFolder(r.company);
    } catch (const FileError&) {
      if (mayBeReady) {
        leaveForNextOpening(r, LeftAs::EitherOrPutBack);
        return;
      }
      intentGone = false;  // its temporaries stay, as it says, and it is removed without a word
    }
  }
  // Only the files whose pages reached them are written back: a disk that refused every write leaves none.
  std::vector<sf::JournalFile> old;
  bool madeOnDisk = false;
  if (journaled(r) && past(r, CommandState::WritingInPlace))
    for (const Pending& p : r.files) {
      if (p.made) madeOnDisk = madeOnDisk || !p.image->madeLater;
      else if (p.touched) old.push_back(journalOf(p));
    }
  try {
    if (!old.empty()) sf::rollBack(old, r.company);
    if (madeOnDisk) unmake(r, true);
  } catch (const FileError&) {
    leaveForNextOpening(r, LeftAs::PutBack);
    return;
  }
  try {
    if (journaled(r)) sf::removeSideFile(sf::journalName(r.company));
    if (journaled(r) || past(r, CommandState::IntentWriting)) syncFolder(r.company);
  } catch (const FileError&) {
  }
  unmake(r, false);
  restoreImages(r);
  // The intent's temporaries go once the intent is gone; what a failure leaves, the next opening removes.
  if (intentGone)
    for (const sf::IntentStep& step : r.steps)
      if (isTemporaryOf(step.from, r.company)) deleteFileQuietly(step.from);
}

void Running::madeFile(const fs::path& path) { made.insert(path); }

bool Running::makesLater(const std::shared_ptr<Image>& img) {
  if (state != CommandState::Holding || isTemporaryName(img->name) || !isCompanyFile(img->name, company))
    return false;
  img->madeLater = true;
  pendingFor(*this, img, true);
  return true;
}

bool Running::forgets(const std::shared_ptr<Image>& img) {
  if (!img->madeLater || img->handles > 0) return false;
  const auto it = index.find(img.get());
  if (it == index.end()) return false;
  files.erase(files.begin() + static_cast<std::ptrdiff_t>(it->second));
  index.clear();
  for (std::size_t i = 0; i < files.size(); ++i) index.emplace(files[i].image.get(), i);
  dropImage(img);
  return true;
}

bool Running::takesWrite(const std::shared_ptr<Image>& img, std::int64_t offset,
                         std::span<const std::uint8_t> data) {
  if (data.empty() || made.count(img->path)) return false;
  if (state != CommandState::Holding)
    throw std::logic_error("a command writes in place after its writes have gone to disk");
  // A file an undo left in its image only, held by a file number, is made by the command that writes it.
  Pending& p = pendingFor(*this, img, img->madeLater);
  std::vector<std::uint8_t>& bytes = img->bytes;
  const std::int64_t end = offset + static_cast<std::int64_t>(data.size());
  for (std::int64_t page = offset / kPageSize; page <= (end - 1) / kPageSize; ++page) {
    if (p.oldPages.count(page)) continue;
    const std::int64_t from = std::min(page * kPageSize, p.oldLength);
    const std::int64_t to = std::min((page + 1) * kPageSize, p.oldLength);
    p.oldPages.emplace(page, std::vector<std::uint8_t>(bytes.begin() + from, bytes.begin() + to));
  }
  if (end > static_cast<std::int64_t>(bytes.size())) bytes.resize(static_cast<std::size_t>(end), 0);
  std::memcpy(bytes.data() + offset, data.data(), data.size());
  return true;
}

bool Running::holds(const Image& img) const { return index.count(&img) != 0; }

void end() {
  std::vector<std::shared_ptr<Image>> images;
  for (const Pending& p : current()->files) images.push_back(p.image);
  setWriteKeeper(nullptr);
  current().reset();
  for (const auto& img : images) dropImage(img);
}

}  // namespace

namespace files_internal {

void commandWritesInPlace() {
  auto& r = current();
  if (!r) throw std::logic_error("a replacement outside a command");
  flushInPlace(*r);
}

void commandIntends(const std::vector<side_files::IntentStep>& steps) {
  auto& r = current();
  if (!r) throw std::logic_error("a replacement outside a command");
  if (past(*r, CommandState::IntentWriting)) throw std::logic_error("one replacement in a command");
  flushInPlace(*r);
  // From here on the temporaries are the intent's: its undo removes them, or leaves them to the next opening.
  r->steps = steps;
  r->state = CommandState::IntentWriting;
  sf::writeIntent(sf::intentName(r->company), steps, [&] { r->state = CommandState::IntentReadying; });
  r->state = CommandState::Committed;
}

void commandAppliesIntent() {
  auto& r = current();
  if (!r || r->state != CommandState::Committed) throw std::logic_error("the steps of a committed command only");
  // A rename that failed may go through when tried again (a short fault of the disk); a step already made
  // is passed over.
  for (int attempt = 1;; ++attempt) {
    try {
      sf::applyIntent(r->steps, r->company);
      return;
    } catch (const FileError&) {
      if (attempt < 3) continue;
      leaveForNextOpening(*r, LeftAs::Completed);
      throw;
    }
  }
}

}  // namespace files_internal

FileCommand::FileCommand(std::string_view company) {
  auto& r = current();
  if (r) {
    ++r->depth;
    return;
  }
  CompanyLock lock(company);
  const std::string name(company);
  // Nothing is written over a company that another program has taken from under a removed lock file.
  keepHeld(name);
  // Side files of the company while none of its commands runs: a committed command's tidying up that
  // failed left them (the program holds the company, its opening put right what came before, and an undo
  // that cannot reach the disk leaves the company for its next opening). Removing them needs no word of its
  // own. A side file that cannot be applied is kept aside and told, and this command does not run over files
  // it could not put right; one that would change a file the program holds open leaves the company.
  recoverUnderTheSession(name);
  r.emplace();
  r->company = name;
  r->lock = std::move(lock);
  r->depth = 1;
  setWriteKeeper(&*r);
  outermost_ = true;
}

FileCommand::~FileCommand() {
  auto& r = current();
  if (!outermost_) {
    if (r) --r->depth;
    return;
  }
  if (done_ || !r) return;
  undo(*r);
  end();
}

void FileCommand::commit() {
  if (!outermost_ || done_) return;
  done_ = true;
  Running& r = *current();
  if (r.state == CommandState::Unfinished) {
    const std::string company = r.company;
    end();
    throw FileError(FileError::Kind::Unfinished, FileOp::Rename, company + ".DAT", 0,
                    "the command is completed when the company is next opened");
  }
  if (past(r, CommandState::Committed)) {
    // Its renames are made; only the tidying up is left, and what it cannot remove the next command of the
    // company or its next opening removes.
    try {
      removeSideFiles(r);
    } catch (const FileError&) {
    }
    end();
    return;
  }
  try {
    flushInPlace(r);
    if (journaled(r)) {
      sf::removeSideFile(sf::journalName(r.company));
      r.state = CommandState::JournalRemoved;
      syncFolder(r.company);
    }
  } catch (const FileError& e) {
    undo(r);
    const bool unfinished = r.state == CommandState::Unfinished;
    end();
    if (unfinished) throw FileError(FileError::Kind::Unfinished, e.op(), e.fileName(), e.systemError(), e.what());
    throw;
  }
  end();
}

bool FileCommand::running() { return current().has_value(); }

}  // namespace kv
