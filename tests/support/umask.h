// Test support: the process's umask set for a test, and put back however the test ends (an assertion that
// fails returns from the test, and the tests after it in the same process would meet a changed mask).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace kv::testing {

class UmaskSet {
 public:
  explicit UmaskSet(mode_t mask) : before_(::umask(mask)) {}
  ~UmaskSet() { ::umask(before_); }
  UmaskSet(const UmaskSet&) = delete;
  UmaskSet& operator=(const UmaskSet&) = delete;

 private:
  mode_t before_;
};

}  // namespace kv::testing
