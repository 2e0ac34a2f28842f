// A workbook reader of the sanitizer build that refuses every workbook as one with a password, as the
// reader does, and leaks: it ends with 1, as a refusal does, unless its leak check tells otherwise.
#include <unistd.h>

#include <cstdlib>

#include "sheet/sheet_wire.h"

namespace {

// Memory that nothing holds once leak() returns.
void* volatile lost = nullptr;
[[gnu::noinline]] void leak() {
  lost = std::malloc(64);
  lost = nullptr;
}

}  // namespace

int main() {
  using namespace kv::sheet;
  WireWriter sheet(STDOUT_FILENO, {});
  leak();
  sheet.fail("the workbook has a password", WorkbookRefused::Why::Password);
  return 1;
}
