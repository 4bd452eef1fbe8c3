// A piece of a test run as another user, in the test's own process: root may create files
// anywhere, so a test of a folder that refuses new files runs as one who may not. A child made
// by fork() would not do: the test process has threads (Qt's, the sanitizers'), and a lock one
// of them held at the fork stays locked in the child for ever, so its first allocation can hang.
// Real and effective ids both change (access() asks the real one); the saved ones stay root's,
// which lets the destructor come back. glibc changes them for every thread of the process.
#pragma once

#include <pwd.h>
#include <unistd.h>

class AsUser
{
public:
    explicit AsUser(const passwd& User)
        : ok_(::setresgid(User.pw_gid, User.pw_gid, 0) == 0
              && ::setresuid(User.pw_uid, User.pw_uid, 0) == 0)
    { }
    ~AsUser()
    {
        (void)::setresuid(0, 0, 0);
        (void)::setresgid(0, 0, 0);
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;

    // Whether the test now runs as the user.
    bool ok() const { return ok_; }

private:
    bool ok_;
};
