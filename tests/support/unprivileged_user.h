// Checks that only mean something where permissions stop the user: a file
// that cannot be read, a folder that cannot be searched. Root passes every
// such permission, and the tests run as root, so root's part is played by
// the usual unprivileged user.
#pragma once

#include <functional>

#include <sys/types.h>

// The usual unprivileged user and group (nobody, nogroup).
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;

// Makes this process that user for good: no supplementary groups, then the
// group, then the user, each as real, effective and saved id, so that no
// privilege of root's is left to take back. False when the process may not
// (it is not root) or could still become root again.
bool BecomeUnprivilegedUser();

// Runs `check` as a user whom permissions stop. Run as root, the check runs
// in a child process that first becomes the unprivileged user; every
// failure of its expectations and assertions becomes this test's, and a
// child that cannot drop root's privileges, or that ends otherwise than by
// finishing the check, fails the test. What the check changes in memory
// stays in the child. Run as any other user, the check runs here: that
// user is stopped by permissions already.
void RunAsUnprivilegedUser(const std::function<void()>& check);
