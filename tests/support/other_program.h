// Test support: another program on the same folder, and another user, each played by a child process.
#pragma once

#include <sys/types.h>

#include <functional>

#include "files/files.h"

namespace kv::testing {

// Runs `first` in a child process, as a first program, until it calls the pause it is given; returns the
// child, and `finish` lets it go on. Its exit code is 0 when it came to its end.
struct FirstProgram {
  pid_t pid = -1;
  int resumeFd = -1;
  int pausedFd = -1;
  explicit FirstProgram(const std::function<void(const std::function<void()>& pause)>& first);
  // Lets the child go on to its next pause: false when it ended before one.
  bool goOn() const;
  // Lets the child go on and waits for it: its exit code, -1 when it did not exit.
  int finish() const;
};

// The second user is nobody, of the group nogroup. A child of this process can play that user where this
// process is root's, or has the capabilities of root that playing it takes: to set its user and groups,
// and to give a folder to that user's group with the setgid bit (CAP_SETUID, CAP_SETGID, CAP_CHOWN and
// CAP_FSETID).
bool mayPlayASecondUser();

// What a test, or a row of a table, that needs a second user calls first. Where this process can play
// one: false. Where it cannot: true, and the test is reported skipped, saying why, once however many of
// its rows ask; its other rows run on, and one that fails fails the test. A whole test begins
//   if (withoutASecondUser()) return;
// and a row of a table
//   if (c.secondUser && withoutASecondUser()) continue;
bool withoutASecondUser();

// What `f` returns, run in a child process as the second user: 101 when the child could not become that
// user (a test calls withoutASecondUser first), 102 when it did not come to its end.
int asAnotherUser(const std::function<int()>& f);

// What `f` returns, run by a user whom the files' modes bind: the second user where this process can
// play one, else this process, which is then an ordinary user's (root that cannot play a second user
// cannot run it).
int asAnOrdinaryUser(const std::function<int()>& f);

// The kind of FileError `f` throws (100 when none), as asAnOrdinaryUser runs it.
FileError::Kind refusalAsAnotherUser(const std::function<void()>& f);
// The same, in another program of this user (a child process).
FileError::Kind refusalInAnotherProgram(const std::function<void()>& f);

}  // namespace kv::testing
