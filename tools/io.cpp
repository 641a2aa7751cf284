#include "io.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tsukihi_cli {
namespace {

// The temporary file in progress, for the signal handler (which may only call async-signal-safe
// functions, so the path is kept in a plain array).
char g_temporary[PATH_MAX + 1] = {};

extern "C" void remove_temporary_and_die(int signal_number) {
    if (g_temporary[0] != '\0') unlink(g_temporary);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void watch_temporary(const std::string& path) {
    if (path.size() > PATH_MAX) return;  // mkstemp would have refused it already
    std::memcpy(g_temporary, path.c_str(), path.size() + 1);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller chose to ignore stays ignored.
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = remove_temporary_and_die;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
}

void forget_temporary() {
    g_temporary[0] = '\0';
}

std::string reason(int error_number) {
    return std::strerror(error_number);
}

// The directory part of a path ("." for a bare name) and the last component.
std::string directory_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a symbolic link that points to no file leads: the path its chain of links ends at
// (relative links read from the directory of the link), or empty when the chain is a loop or
// too long.
std::string dangling_target(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(current.c_str(), &st) != 0) return current;  // the missing end of the chain
        if (!S_ISLNK(st.st_mode)) return current;
        char buffer[PATH_MAX];
        const ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return "";
        const std::string link(buffer, static_cast<std::size_t>(n));
        current = link.starts_with('/') ? link : directory_of(current) + "/" + link;
    }
    return "";
}

// The name of the temporary beside `target`: ".NAME.tmp-XXXXXX", with NAME shortened (at a
// character boundary of UTF-8) so that the whole stays within the longest name a directory
// holds.
std::string temporary_pattern(const std::string& target) {
    constexpr std::string_view kSuffix = ".tmp-XXXXXX";
    std::string base = base_of(target);
    const std::size_t room = NAME_MAX - 1 - kSuffix.size();
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    return directory_of(target) + "/." + base + std::string(kSuffix);
}

mode_t default_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void prepare_process() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int flags = fd == STDERR_FILENO ? O_WRONLY : O_RDONLY;
        const int opened = open("/dev/null", flags);
        if (opened != fd && opened >= 0) {
            // Lower descriptors are open, so open() returns the lowest free one: fd itself.
            close(opened);
        }
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

void report(std::string_view line) noexcept {
    // stdio, not fmt::print: fmt throws when the write fails, and an exception escaping an
    // error report would abort the program.
    std::string text;
    try {
        text = fmt::format("tsukihi: {}\n", line);
    } catch (...) {
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void write_stdout(std::string_view text) {
    if (text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        throw RuntimeFailure{fmt::format("standard output: {}", reason(errno))};
    }
}

void finish_stdout() {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int flush_errno = errno;
    // fclose reports what only close(2) can see (on NFS, for instance).
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    const int close_errno = errno;
    if (!flushed || !closed) {
        const int e = !flushed ? flush_errno : close_errno;
        throw RuntimeFailure{
            fmt::format("standard output: {}", e != 0 ? reason(e) : "write error")};
    }
}

OutputFile::~OutputFile() {
    discard();
}

bool OutputFile::open(const std::string& path, std::string& error) {
    path_ = path;
    if (path.empty()) {
        error = "empty file name";
        return false;
    }
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = reason(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe: there is nothing to replace, the text goes straight to it.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            error = reason(errno);
            return false;
        }
        return true;
    }
    mode_t mode = default_file_mode();
    target_ = path;
    struct stat link {};
    if (!exists && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // A link to a file not yet made: the file is made where the link points, and the link
        // stays as it is.
        target_ = dangling_target(path);
        if (target_.empty()) {
            error = reason(ELOOP);
            return false;
        }
    }
    if (exists) {
        // The file the link points to is replaced, never the link itself.
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) != nullptr) target_ = resolved;
        // A file the user cannot write is not replaced behind their back.
        if (access(target_.c_str(), W_OK) != 0) {
            error = reason(errno);
            return false;
        }
        mode = st.st_mode & 07777;
    }
    std::string pattern = temporary_pattern(target_);
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error = reason(errno);
        return false;
    }
    temporary_ = pattern;
    watch_temporary(temporary_);
    if (fchmod(fd_, mode) != 0) {
        error = reason(errno);
        discard();
        return false;
    }
    return true;
}

void OutputFile::write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            discard();
            throw RuntimeFailure{fmt::format("cannot write '{}': {}", path_, reason(e))};
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void OutputFile::commit() {
    auto fail = [this](int e) {
        discard();
        throw RuntimeFailure{fmt::format("cannot write '{}': {}", path_, reason(e))};
    };
    if (temporary_.empty()) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) fail(errno);
        return;
    }
    // On disk before it takes the old file's name, so that a crash leaves one or the other.
    if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) fail(errno);
    if (rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    temporary_.clear();
    forget_temporary();
}

void OutputFile::discard() noexcept {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
        forget_temporary();
    }
}

}  // namespace tsukihi_cli
