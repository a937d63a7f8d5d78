#include "Descriptor.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace fileio {

Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void Descriptor::Reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

int Descriptor::Close()
{
    return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
}

} // namespace fileio
