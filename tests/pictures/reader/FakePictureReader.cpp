// A stand-in for the picture reader that misbehaves as its request's file
// says: the file's bytes name what it does. It reads the request as the
// reader does, so that only its answer (or its end) differs. Those whose
// file begins "filtered, " enter the reader's system-call filter first, with
// the reader's own descriptors (its socket, 0 and 1, and its standard
// error), as the reader does once it has its request (SystemCallFilter.h).
// A picked file's request it measures as the reader does, and marks where
// it is told to read on.

#include "platform/sys/SystemCallFilter.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool readAll(int fd, void* data, std::size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, p, size);
        if (got <= 0)
            return false;
        p += got;
        size -= std::size_t(got);
    }
    return true;
}

void writeAll(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(1, bytes.data() + done, bytes.size() - done);
        if (put <= 0)
            return;
        done += std::size_t(put);
    }
}

// An answer's head: decoded, depth, width and height.
std::vector<std::uint8_t> head(bool decoded, int bits, std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> h = {'L', 'V', 'P', 'A', std::uint8_t(decoded ? 1 : 0), std::uint8_t(bits)};
    for (const std::uint32_t v : {width, height})
        for (int i = 0; i < 4; ++i)
            h.push_back(std::uint8_t(v >> (8 * i)));
    return h;
}

// A whole answer: a grey picture of w x h, 24 bits.
std::vector<std::uint8_t> picture(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::uint8_t> a = head(true, 24, w, h);
    a.resize(a.size() + std::size_t(w) * h * 3, 0x80);
    return a;
}

// What follows `prefix` in `file`; empty where it does not begin so.
std::string after(const std::string& file, const std::string& prefix)
{
    return file.compare(0, prefix.size(), prefix) == 0 ? file.substr(prefix.size()) : std::string();
}

// Starts a program in a session of its own, as a reader taken over by its
// picture could, that outlives the read: it makes the file at `path`, then
// sleeps two minutes. The path is in its environment (LV_OUTLIVES), so
// that a test finds it.
void startProgramThatOutlivesTheRead(const std::string& path)
{
    const pid_t child = fork();
    if (child != 0)
        return;
    setsid();
    // It lets go of the socket, so that the read ends.
    const int nothing = ::open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    const std::string mark = "LV_OUTLIVES=" + path;
    char* const environment[] = {const_cast<char*>(mark.c_str()), nullptr};
    execle("/bin/sh", "sh", "-c", ": > \"$LV_OUTLIVES\"; exec sleep 120", static_cast<char*>(nullptr),
           environment);
    _exit(127);
}

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// What it tells of a picked file: its size and the length of its first
// bytes as given, and that many bytes.
std::vector<std::uint8_t> measured(std::uint64_t size, std::size_t headBytes, const std::uint8_t* head)
{
    std::vector<std::uint8_t> told = {'L', 'V', 'P', 'M'};
    put(told, size, 8);
    put(told, headBytes, 2);
    told.insert(told.end(), head, head + headBytes);
    return told;
}

// A whole-file answer: loaded, a grey picture of 4 x 3 at 24 bits from a
// file of its size.
std::vector<std::uint8_t> loadedFileAnswer()
{
    std::vector<std::uint8_t> a = {'L', 'V', 'P', 'B', 0, 24};
    put(a, 4, 4);
    put(a, 3, 4);
    a.push_back(24);
    put(a, 4, 4);
    put(a, 3, 4);
    a.resize(a.size() + 4 * 3 * 3, 0x80);
    return a;
}

} // namespace

// Writes the memory and processor limits this process has into `mark`.
void markLimits(const std::string& mark)
{
    std::string limits;
    for (const int resource : {RLIMIT_AS, RLIMIT_CPU}) {
        struct rlimit limit{};
        getrlimit(resource, &limit);
        for (const rlim_t value : resource == RLIMIT_AS ? std::vector<rlim_t>{limit.rlim_cur}
                                                        : std::vector<rlim_t>{limit.rlim_cur, limit.rlim_max})
            limits += (limits.empty() ? "" : " ")
                    + (value == RLIM_INFINITY ? std::string("unlimited") : std::to_string(value));
    }
    const int file = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(file, limits.data(), limits.size());
        ::close(file);
    }
}

// A picked file's request: measured and told as the reader tells it (its
// size and first bytes), unless the file's first bytes say otherwise. It
// leaves a mark beside the file holding its memory and processor limits as
// it has them ("<address space> <processor soft> <processor hard>",
// "unlimited" for none): "<path>.started" before it tells what it found,
// and, told to read on, "<path>.read-on"; then it answers
// nothing, unless the file's first bytes ask it to go on:
// - "claims a head of N bytes": tells N bytes of first bytes, and sends them;
// - "claims a size of N": tells that size instead of its own;
// - "tells a piece not read": a byte 0 for its first piece;
// - "tells one piece too few": all pieces but the last, then a whole answer;
// - "tells its pieces every N ms": each piece that long after the last,
//   then a whole answer;
// - "answers whole": each piece at once, then a whole answer;
// - "tells its pieces and sleeps": each piece at once, then nothing, as a
//   decode that has stopped;
// - "sleeps before it tells": nothing at all, as an open on a share that
//   hangs (it is never told to read on, so leaves no mark).
int measurePickedFile()
{
    std::vector<char> fixed(40 + 4);
    if (!readAll(0, fixed.data(), fixed.size()))
        return 2;
    std::uint32_t pathBytes = 0;
    for (int i = 0; i < 4; ++i)
        pathBytes |= std::uint32_t(std::uint8_t(fixed[40 + std::size_t(i)])) << (8 * i);
    std::string path(pathBytes, '\0');
    if (pathBytes > 4096 || !readAll(0, path.data(), path.size()))
        return 2;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    if (file < 0 || ::fstat(file, &st) != 0)
        return 2;
    std::uint64_t size = std::uint64_t(st.st_size);
    std::size_t headBytes = std::size_t(std::min<std::uint64_t>(size, 1024));
    std::vector<std::uint8_t> head(4096, 0);
    if (!readAll(file, head.data(), headBytes))
        return 2;
    const std::string does(head.begin(), std::find(head.begin(), head.begin() + std::ptrdiff_t(headBytes), 0));
    unsigned long long claimed = 0, everyMs = 0;
    if (std::sscanf(does.c_str(), "claims a head of %llu bytes", &claimed) == 1)
        headBytes = std::size_t(std::min<unsigned long long>(claimed, head.size()));
    const std::size_t toldHead = headBytes;
    if (std::sscanf(does.c_str(), "claims a size of %llu", &claimed) == 1)
        size = claimed;
    if (does == "sleeps before it tells")
        std::this_thread::sleep_for(std::chrono::seconds(120));
    markLimits(path + ".started");
    writeAll(measured(size, toldHead, head.data()));
    std::uint8_t word = 0;
    if (!readAll(0, &word, 1) || word != 1)
        return 2;
    markLimits(path + ".read-on");
    const std::uint64_t pieces = (size - std::min<std::uint64_t>(size, toldHead) + 65535) / 65536;
    const std::vector<std::uint8_t> pieceRead = {1};
    if (does == "tells a piece not read") {
        writeAll({0});
    } else if (does == "tells one piece too few") {
        for (std::uint64_t i = 1; i < pieces; ++i)
            writeAll(pieceRead);
        writeAll(loadedFileAnswer());
    } else if (std::sscanf(does.c_str(), "tells its pieces every %llu ms", &everyMs) == 1) {
        for (std::uint64_t i = 0; i < pieces; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
            writeAll(pieceRead);
        }
        writeAll(loadedFileAnswer());
    } else if (does == "tells its pieces and sleeps") {
        for (std::uint64_t i = 0; i < pieces; ++i)
            writeAll(pieceRead);
        std::this_thread::sleep_for(std::chrono::seconds(120));
    } else if (does == "answers whole") {
        for (std::uint64_t i = 0; i < pieces; ++i)
            writeAll(pieceRead);
        writeAll(loadedFileAnswer());
    }
    return 0;
}

int main()
{
    std::vector<char> request(4 + 1);
    if (!readAll(0, request.data(), 4))
        return 2;
    if (std::memcmp(request.data(), "LVPP", 4) == 0)
        return measurePickedFile();
    if (!readAll(0, request.data() + 4, 1))
        return 2;
    const std::size_t nameLength = std::uint8_t(request[4]);
    std::vector<char> rest(nameLength + 40 + 8);
    if (!readAll(0, rest.data(), rest.size()))
        return 2;
    // Named "STOPS", it stops before it takes the file's bytes, as a reader
    // stopped in the middle of its request.
    if (std::string(rest.data(), nameLength) == "STOPS")
        std::raise(SIGSTOP);
    std::uint64_t size = 0;
    for (int i = 0; i < 8; ++i)
        size |= std::uint64_t(std::uint8_t(rest[nameLength + 40 + std::size_t(i)])) << (8 * i);
    std::string file(size, '\0');
    if (!readAll(0, file.data(), file.size()))
        return 2;

    const std::string filtered = after(file, "filtered, ");
    if (!filtered.empty()) {
        if (!platform::EnterSystemCallFilter({0, 1, 2}))
            return 2;
        file = filtered;
    }

    if (file == "valid") {
        writeAll(picture(4, 3));
    } else if (file == "slow") {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        writeAll(picture(4, 3));
    } else if (file == "sleeps") {
        std::this_thread::sleep_for(std::chrono::seconds(60));
    } else if (file == "stops itself") {
        std::raise(SIGSTOP);
        writeAll(picture(4, 3));
    } else if (file == "works 1 s") {
        // A second of processor time, however long that takes in all.
        struct timespec used{};
        while (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) == 0 && used.tv_sec < 1) {
        }
        writeAll(picture(4, 3));
    } else if (unsigned w = 0, h = 0; std::sscanf(file.c_str(), "a whole picture of %u x %u", &w, &h) == 2) {
        writeAll(picture(w, h));
    } else if (file == "spins") {
        volatile unsigned long n = 0;
        for (;;) {
            const unsigned long next = n + 1;
            n = next;
        }
    } else if (file == "crashes") {
        std::raise(SIGSEGV);
    } else if (file == "aborts after answering") {
        writeAll(picture(4, 3));
        std::raise(SIGABRT);
    } else if (file == "cut short") {
        std::vector<std::uint8_t> a = picture(4, 3);
        a.resize(a.size() - 5);
        writeAll(a);
    } else if (file == "more than its picture") {
        std::vector<std::uint8_t> a = picture(4, 3);
        a.push_back(0);
        writeAll(a);
    } else if (file == "beyond the bound") {
        writeAll(head(true, 24, 100000, 100000));
    } else if (file == "a depth of 7") {
        std::vector<std::uint8_t> a = picture(4, 3);
        a[5] = 7;
        writeAll(a);
    } else if (file == "another mark") {
        std::vector<std::uint8_t> a = picture(4, 3);
        a[0] = 'X';
        writeAll(a);
    } else if (file == "exits 1 after answering") {
        writeAll(picture(4, 3));
        return 1;
    } else if (file == "a size of one side") {
        writeAll(head(false, 0, 500, 0));
    } else if (file == "not decoded, its size") {
        writeAll(head(false, 0, 30000, 20000));
    } else if (const std::string path = after(file, "creates "); !path.empty()) {
        const int made = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
        if (made >= 0)
            ::close(made);
        writeAll(picture(4, 3));
    } else if (const std::string started = after(file, "starts "); !started.empty()) {
        startProgramThatOutlivesTheRead(started);
        writeAll(picture(4, 3));
    } else if (file == "nothing") {
    }
    return 0;
}
