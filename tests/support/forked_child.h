#pragma once
// A step run in a forked child of the test, for what must not touch the test's own process: a
// file-size limit, or the rights of another user (root, who the tests run as, passes every
// permission check, so what the system refuses to another owner runs as another user).
#include <functional>
#include <vector>

#include <sys/types.h>

// Where a child's step waits while the test's own process changes something under it.
using PauseInChild = std::function<void()>;

// Runs `body` in a forked child and gives its result as the child's exit code (0 to 255), or
// -1 with a test failure added, naming `what`, when the child could not be made or did not end
// by itself. The child ends with _exit: nothing of the test's state is torn down there.
int RunInForkedChild(const char* what, const std::function<int()>& body);
// The same, where body may call its `pause` once: the child waits there until `meanwhile` has
// run in the test's own process, then goes on. A child that never pauses runs no `meanwhile`.
int RunInForkedChild(const char* what, const std::function<int(const PauseInChild& pause)>& body,
                     const std::function<void()>& meanwhile);

// A user that is not the test's own, with a group of the same id.
constexpr uid_t kOtherUser = 4321;
// The exit code of a child that could not become kOtherUser.
constexpr int kNotBecomeOtherUser = 100;

// Runs `body` as RunInForkedChild does, in a child that has become kOtherUser, in its own
// group and in `groups` besides (which needs root); kNotBecomeOtherUser when it could not.
int RunAsOtherUser(const std::vector<gid_t>& groups, const std::function<int()>& body);
int RunAsOtherUser(const std::vector<gid_t>& groups, const std::function<int(const PauseInChild& pause)>& body,
                   const std::function<void()>& meanwhile);
