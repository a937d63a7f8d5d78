#include "FuzzCheck.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using platform::Path;
using platform::Text;

namespace {

// One directory for the whole run, on a memory file system where there is
// one, so that the writer's fsync costs nothing; removed when the run ends.
class Workspace {
public:
    Workspace()
    {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        Text pattern = Text(base && *base ? base : "/tmp") + "/settings-fuzz-XXXXXX";
        Require(::mkdtemp(pattern.data()) != nullptr, "no temporary directory");
        directory = pattern;
        path = Path(directory + "/fulgomet.ini");
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace()
    {
        for (const Text& name : Entries())
            ::unlink((directory + "/" + name).c_str());
        ::rmdir(directory.c_str());
    }

    static Workspace& Instance()
    {
        static Workspace workspace;
        return workspace;
    }

    Text directory;
    Path path;

    std::vector<Text> Entries() const
    {
        std::vector<Text> names;
        if (DIR* dir = ::opendir(directory.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const Text name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }
};

void PutFile(const Path& path, const Text& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Require(fd >= 0, "cannot create the settings file");
    Require(::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()),
            "cannot write the settings file");
    ::close(fd);
}

Text FileBytes(const Path& path)
{
    Text bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Require(fd >= 0, "settings file missing after a write");
    char buffer[8192];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, std::size_t(n));
    ::close(fd);
    return bytes;
}

// The lines as the reader is to see them: a line ends at CR LF, at a bare LF
// and at a bare CR; a last line without an end counts; each keeps at most 255
// characters. NUL, 0x1A and every other byte are ordinary characters.
std::vector<Text> LinesOf(const Text& bytes)
{
    std::vector<Text> lines;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", i);
        lines.push_back(platform::Cut255(bytes.substr(i, end - i)));
        if (end == Text::npos)
            break;
        i = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool Holds(const Text& line, const Text& key)
{
    return !key.empty() && line.find(key) != Text::npos;
}

Text ValueIn(const std::vector<Text>& lines, const Text& key, const Text& defaultValue)
{
    Text value = defaultValue;
    for (const Text& line : lines) {
        if (Holds(line, key))
            value = line.substr(key.size());
    }
    return value;
}

} // namespace

// Input: whether a file is there, the key, the value, then the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Workspace& work = Workspace::Instance();
    FuzzedDataProvider input(data, size);
    const bool exists = input.ConsumeBool();
    const Text key = input.ConsumeRandomLengthString(40);
    const Text value = input.ConsumeRandomLengthString(300);
    const Text bytes = input.ConsumeRemainingBytesAsString();
    const Text defaultValue = "(default)";

    ::unlink(work.path.c_str());
    if (exists)
        PutFile(work.path, bytes);
    const std::vector<Text> before = exists ? LinesOf(bytes) : std::vector<Text>{};

    const Text read = ReadSetting(work.path, key, defaultValue);
    Require(read == ValueIn(before, key, defaultValue), "read another value", read);
    Require(read == defaultValue || read.size() <= platform::MaxTextLength, "value longer than 255",
            read);
    if (exists)
        Require(FileBytes(work.path) == bytes, "reading changed the file");
    else
        Require(work.Entries().empty(), "reading created a file");

    WriteSetting(work.path, key, value);

    // Every line kept, cut at 255, each matching one replaced by key and
    // value, the line added when none matched; every line ends in CR LF.
    const Text entry = platform::Cut255(key + value);
    Text expected;
    bool replaced = false;
    for (const Text& line : before) {
        replaced = replaced || Holds(line, key);
        expected += (Holds(line, key) ? entry : line) + "\r\n";
    }
    if (!replaced)
        expected += entry + "\r\n";
    const Text after = FileBytes(work.path);
    Require(after == expected, "file after the write is not the old lines with the setting", after);
    Require(work.Entries() == std::vector<Text>{"fulgomet.ini"}, "the write left another file");

    const bool plainKey = key.find_first_of("\r\n") == Text::npos;
    const bool plainValue = value.find_first_of("\r\n") == Text::npos;
    if (!key.empty() && plainKey && plainValue && key.size() <= platform::MaxTextLength)
        Require(ReadSetting(work.path, key, defaultValue) == entry.substr(key.size()),
                "the value written does not read back", entry);
    return 0;
}
