/*
 * Returns the keeper that setWriteKeeper last installed or, while none is installed, a static
 * keeper that refuses every file and write and holds nothing.
 */
#include "files/write_keeper.h"

namespace kv::files_internal {

namespace {

// While no command runs, every write goes through to disk.
class NoCommand final : public WriteKeeper {
 public:
  void madeFile(const std::filesystem::path&) override {}
  bool makesLater(const std::shared_ptr<Image>&) override { return false; }
  bool forgets(const std::shared_ptr<Image>&) override { return false; }
  bool takesWrite(const std::shared_ptr<Image>&, std::int64_t, std::span<const std::uint8_t>) override {
    return false;
  }
  bool holds(const Image&) const override { return false; }
};

// A function-local static: null from the start, whatever order the program's statics are made in,
// so writeKeeper works even before any install.
WriteKeeper*& installedKeeper() {
  static WriteKeeper* keeper = nullptr;
  return keeper;
}

}  // namespace

WriteKeeper& writeKeeper() {
  static NoCommand none;
  return installedKeeper() ? *installedKeeper() : none;
}

void setWriteKeeper(WriteKeeper* keeper) { installedKeeper() = keeper; }

}  // namespace kv::files_internal
