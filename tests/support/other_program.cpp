#include "support/other_program.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

namespace kv::testing {

FirstProgram::FirstProgram(const std::function<void(const std::function<void()>& pause)>& first) {
  int paused[2], resume[2];
  if (pipe(paused) != 0 || pipe(resume) != 0) return;
  pid = fork();
  if (pid == 0) {
    first([&] {
      char c = 'p';
      if (write(paused[1], &c, 1) != 1 || read(resume[0], &c, 1) != 1) _exit(2);
    });
    _exit(0);
  }
  char c = 0;
  if (read(paused[0], &c, 1) != 1) pid = -1;
  resumeFd = resume[1];
}

int FirstProgram::finish() const {
  char c = 'r';
  int status = 0;
  if (write(resumeFd, &c, 1) != 1 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool mayPlayASecondUser() {
  static const bool may = asAnotherUser([] { return 0; }) == 0;
  return may;
}

bool withoutASecondUser() {
  if (mayPlayASecondUser()) return false;
  static const ::testing::TestInfo* told = nullptr;
  const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
  if (std::exchange(told, now) != now)
    [] { GTEST_SKIP() << "needs a second user, which only root or a process that may set its user can play: run as root"; }();
  return true;
}

int asAnotherUser(const std::function<int()>& f) {
  const pid_t child = fork();
  if (child == 0) _exit(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? f() : 101);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

int asAnOrdinaryUser(const std::function<int()>& f) { return mayPlayASecondUser() ? asAnotherUser(f) : f(); }

FileError::Kind refusalAsAnotherUser(const std::function<void()>& f) {
  return static_cast<FileError::Kind>(asAnOrdinaryUser([&]() -> int {
    try {
      f();
    } catch (const FileError& e) {
      return static_cast<int>(e.kind());
    }
    return 100;
  }));
}

}  // namespace kv::testing
