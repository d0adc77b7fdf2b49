#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"

namespace bg {
namespace fs = std::filesystem;

namespace {

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

// errno of the call that just failed; never 0, so a failure can never read as success.
int LastError() {
    return errno != 0 ? errno : EIO;
}

// Bytes of the UTF-8 character starting at `i`: the lead byte and the continuation bytes after it.
size_t CharLength(std::string_view s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

class FdCloser {
public:
    explicit FdCloser(int fd) : fd_(fd) {}
    ~FdCloser() { ::close(fd_); }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int fd_;
};

// Goes into the temporary's name, so that two writers of one file in this process never share it.
std::atomic<unsigned> g_tempCounter{0};

// Opens a fresh temporary next to `target`. O_EXCL, so a leftover of a crashed run with the same pid is
// never reused; the counter moves past it.
int CreateTemporary(const fs::path& target, std::string& tempPath) {
    const std::string name = target.filename().string();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const unsigned n = g_tempCounter.fetch_add(1);
        tempPath = (target.parent_path() / fmt::format(".{}.tmp-{}-{}", name, ::getpid(), n)).string();
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// errno of a failed sync, 0 when it worked. A file system that cannot sync a folder (EINVAL) gives
// the program no better way, so that counts as done.
int SyncFolder(const fs::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    FdCloser closer(fd);
    if (::fsync(fd) != 0 && errno != EINVAL) return LastError();
    return 0;
}

}  // namespace

std::optional<std::string> Files::ReadAllText(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that opening a pipe returns at once (it is refused below) instead of waiting
    // for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A file inside a path that runs through a file is just as absent as a missing one.
        if (errno != ENOENT && errno != ENOTDIR)
            Log::Error("cannot open {} for reading: {}", path, ErrorText(errno));
        return std::nullopt;
    }
    FdCloser closer(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Log::Error("cannot read {}: {}", path, ErrorText(errno));
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        Log::Error("cannot read {}: {}", path, ErrorText(EISDIR));
        return std::nullopt;
    }
    // A device or a pipe may never end (a link to /dev/zero would fill the memory).
    if (!S_ISREG(st.st_mode)) {
        Log::Error("cannot read {}: not a regular file", path);
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        Log::Error("cannot read {}: larger than the {} bytes it may have", path, maxBytes);
        return std::nullopt;
    };
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::Error("cannot read {}: {}", path, ErrorText(errno));
            return std::nullopt;
        }
        // The file may grow while it is read.
        if (static_cast<size_t>(got) > maxBytes - text.size()) return tooLarge();
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

bool Files::WriteAllText(const std::string& path, std::string_view text, std::string* reason) {
    const auto fail = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    const fs::path target(path);
    const std::string name = target.filename().string();
    if (name.empty() || name == "." || name == "..") {
        Log::Error("cannot write {}: not a file name", path);
        return fail("not a file name");
    }

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) {
        const int error = errno;
        Log::Error("cannot write {}: cannot create a temporary file: {}", path, ErrorText(error));
        return fail(ErrorText(error));
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        ::unlink(tempPath.c_str());
        Log::Error("cannot write {}: {}", path, ErrorText(error));
        return fail(ErrorText(error));
    }

    // errno is taken at the failing call, before the clean-up can change it.
    int error = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) error = LastError();
    if (!error && std::fflush(file) != 0) error = LastError();
    if (!error && ::fsync(::fileno(file)) != 0) error = LastError();
    if (std::fclose(file) != 0 && !error) error = LastError();
    if (error) {
        ::unlink(tempPath.c_str());
        Log::Error("cannot write {}: {}", path, ErrorText(error));
        return fail(ErrorText(error));
    }
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(tempPath.c_str());
        Log::Error("cannot replace {}: {}", path, ErrorText(error));
        return fail(ErrorText(error));
    }
    // The rename lives in the folder: until the folder reaches the disk, a power cut can bring back
    // the old file, or none, after this reported success.
    error = SyncFolder(target.parent_path());
    if (error) {
        Log::Error("cannot make the new {} durable: {}", path, ErrorText(error));
        return fail(ErrorText(error));
    }
    return true;
}

bool Files::AppendText(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::Error("cannot append to {}: {}", path, ErrorText(errno));
        return false;
    }
    FdCloser closer(fd);
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            Log::Error("cannot append to {}: {}", path, ErrorText(errno));
            return false;
        }
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        Log::Error("cannot create folder {}: {}", path, ec.message());
        return false;
    }
    return true;
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::Error("cannot delete {}: {}", path, ec.message());
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        Log::Error("cannot rename {} to {}: {}", from, to, ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> Files::ListFiles(const std::string& folder, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            Log::Error("cannot list folder {}: {}", folder, ec.message());
        return names;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (MatchesPattern(name, pattern)) names.push_back(std::move(name));
    }
    if (ec) {
        Log::Error("cannot list folder {}: {}", folder, ec.message());
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy scan that remembers the last `*`; on a mismatch the star takes one more character and the
    // scan resumes after it. Linear in practice, never exponential.
    constexpr size_t kNone = std::string_view::npos;
    size_t p = 0, n = 0;
    size_t starP = kNone, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name, n);
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != kNone) {
            p = starP + 1;
            starN += CharLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace bg
