#pragma once

namespace fileio {

// An open file, closed on every way out of the scope that holds it.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    int Get() const { return fd_; }
    void Reset(int fd);
    // Closes the file and returns the error of the close, 0 if none: on a
    // network file system a failed write may first show here.
    int Close();

private:
    int fd_;
};

} // namespace fileio
