#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>
#include <sys/types.h>
#include <unistd.h>

// A user other than root, for whom the kernel checks permissions: root may
// write in any folder and give any file away.
constexpr uid_t otherUser = 65534;
constexpr gid_t otherGroup = 65534;

// While it lives, the process acts as otherUser where it runs as root; a
// user who is not root stays who they are.
class ActingUser {
public:
    ActingUser() : m_switched(::geteuid() == 0)
    {
        if (m_switched && (::setegid(otherGroup) != 0 || ::seteuid(otherUser) != 0))
            qFatal("cannot act as user %u", unsigned(otherUser));
    }
    ActingUser(const ActingUser&) = delete;
    ActingUser& operator=(const ActingUser&) = delete;
    ~ActingUser()
    {
        if (m_switched && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot act as root again");
    }

private:
    bool m_switched;
};

// Gives the file to the user ActingUser acts as.
inline bool giveToActingUser(const QString& path)
{
    return ::geteuid() != 0 ||
           ::chown(QFile::encodeName(path).constData(), otherUser, otherGroup) == 0;
}
