/*
 * Plays another program and another user with forked child processes, so a test can watch the file
 * layer meet a second program or a user bound by file modes. FirstProgram runs its callback in a
 * child that stops at each pause: the child writes one byte on one pipe and blocks reading the
 * other, and the parent releases it with goOn or finish. inAChild returns a function's result as
 * the child's exit code, which is also how the special codes travel: 100 when no FileError was
 * thrown, 101 when the child could not become the second user, and 102 when the child did not exit
 * normally. The second user is uid and gid 65534.
 */
#include "support/other_program.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace kv::testing {

FirstProgram::FirstProgram(const std::function<void(const std::function<void()>& pause)>& first) {
  // `paused` carries the child's pause bytes to the parent; `resume` carries the parent's go-on
  // bytes to the child.
  int paused[2], resume[2];
  if (pipe(paused) != 0 || pipe(resume) != 0) return;
  pid = fork();
  if (pid == 0) {
    first([&] {
      char c = 'p';
      // The child exits 2 when a pipe byte cannot be passed, so finish would then return 2.
      if (write(paused[1], &c, 1) != 1 || read(resume[0], &c, 1) != 1) _exit(2);
    });
    // _exit skips the atexit handlers and stdio flushes the child inherited from the test process.
    _exit(0);
  }
  char c = 0;
  // Waits for the child's first pause before the constructor returns.
  if (read(paused[0], &c, 1) != 1) pid = -1;
  resumeFd = resume[1];
  pausedFd = paused[0];
}

bool FirstProgram::goOn() const {
  char c = 'r';
  return write(resumeFd, &c, 1) == 1 && read(pausedFd, &c, 1) == 1;
}

int FirstProgram::finish() const {
  char c = 'r';
  int status = 0;
  // Returns -1 on a failed write, a failed waitpid, or a child killed by a signal.
  if (write(resumeFd, &c, 1) != 1 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

namespace {

// What `f` returns in a child process: 102 when it did not come to its end.
int inAChild(const std::function<int()>& f) {
  const pid_t child = fork();
  if (child == 0) _exit(f());
  int status = 0;
  waitpid(child, &status, 0);
  // Only the low 8 bits of f's result survive the exit, so a result must lie in 0..255: for
  // example, 258 would come back as 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

// Supplementary groups and the gid are dropped before the uid, because after setuid(65534) the
// process no longer has the right to change its groups.
bool becomeTheSecondUser() { return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0; }

}  // namespace

// Where a child can do what the tests do to play the second user: give a folder to its group with the
// setgid bit, and become it.
bool mayPlayASecondUser() {
  static const bool may = inAChild([] {
    char made[] = "/tmp/kv-second-user-XXXXXX";
    struct stat st {};
    // The stat confirms that the group and the setgid bit really took hold, because chmod can
    // silently drop S_ISGID for a process without the right to keep it.
    const bool given = mkdtemp(made) != nullptr && chown(made, static_cast<uid_t>(-1), 65534) == 0 &&
                       chmod(made, 02775) == 0 && stat(made, &st) == 0 && st.st_gid == 65534 && (st.st_mode & S_ISGID);
    rmdir(made);
    return given && becomeTheSecondUser() ? 0 : 1;
  }) == 0;
  return may;
}

bool withoutASecondUser() {
  if (mayPlayASecondUser()) return false;
  static const ::testing::TestInfo* told = nullptr;
  const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
  // `told` holds the last test that was skipped, so each test is skipped only once. GTEST_SKIP
  // returns only from the lambda, and the caller then returns on its own.
  if (std::exchange(told, now) != now)
    [] { GTEST_SKIP() << "needs a second user, which only root (or a process with its rights over users and groups) can play: run as root, as CI does"; }();
  return true;
}

int asAnotherUser(const std::function<int()>& f) {
  return inAChild([&] { return becomeTheSecondUser() ? f() : 101; });
}

// Where no second user can be played, f runs in this process, so its exceptions reach the caller.
int asAnOrdinaryUser(const std::function<int()>& f) { return mayPlayASecondUser() ? asAnotherUser(f) : f(); }

namespace {

// The kind of FileError `f` throws, 100 when none.
int refusalOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const FileError& e) {
    return static_cast<int>(e.kind());
  }
  return 100;
}

}  // namespace

FileError::Kind refusalAsAnotherUser(const std::function<void()>& f) {
  // The codes 100, 101 and 102 come back cast to Kind unchanged.
  return static_cast<FileError::Kind>(asAnOrdinaryUser([&] { return refusalOf(f); }));
}

FileError::Kind refusalInAnotherProgram(const std::function<void()>& f) {
  return static_cast<FileError::Kind>(inAChild([&] { return refusalOf(f); }));
}

}  // namespace kv::testing
