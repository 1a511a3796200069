/*
 * Runs a small scripted HTTP/1.1 server on a loopback port for tests, and splits multipart bodies
 * into parts. LoopbackServer binds a kernel-chosen port, then a worker thread accepts one
 * connection at a time. For each, readRequest parses the request line, headers and a chunked or
 * Content-Length body, and the server answers with the next scripted Reply before closing.
 * requests() and the destructor both set stop_ and join the worker, so requests_ is read only
 * after the thread has ended. ParseMultipart walks a body by its boundary delimiter and extracts
 * each part's headers, name, filename and content.
 */
#include "UploadServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace uploadtest {

namespace {

using Clock = std::chrono::steady_clock;

// The cast to unsigned char keeps std::tolower defined for bytes above 127.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Leading spaces and tabs are stripped, and trailing ones plus a carriage return. For example, "
// a\r" becomes "a", and an all-blank string becomes empty.
std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Port 0 lets the kernel pick a free port, which getsockname reads back into port. Returns the
// socket, or -1 with port left unchanged.
int bindLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Reads more bytes into `data`; false on end, error or the deadline.
bool readMore(int fd, std::string& data, Clock::time_point deadline)
{
    // The poll timeout is recomputed from the deadline on each call, so repeated reads never wait
    // past it in total.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0)
        return false;
    char buf[16384];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0)
        return false;
    data.append(buf, static_cast<std::size_t>(n));
    return true;
}

// Returns false if the peer closes, an error occurs or the deadline passes before the request is
// complete.
bool readRequest(int fd, Request& request, Clock::time_point deadline)
{
    std::string data;
    std::size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!readMore(fd, data, deadline))
            return false;
    std::size_t lineStart = 0;
    bool first = true;
    // Every line here ends in a CRLF at or before headerEnd, so lineEnd is always found.
    while (lineStart < headerEnd) {
        std::size_t lineEnd = data.find("\r\n", lineStart);
        const std::string line = data.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        // A request line such as "POST /up HTTP/1.1" yields method "POST" and target "/up".
        if (first) {
            const auto sp1 = line.find(' ');
            const auto sp2 = line.find(' ', sp1 + 1);
            request.method = line.substr(0, sp1);
            request.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
            first = false;
        } else if (const auto colon = line.find(':'); colon != std::string::npos) {
            // Header names are lowercased for lookup, and a repeated header keeps its last value.
            request.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
        }
    }
    // Bytes read past the blank line already belong to the body.
    std::string rest = data.substr(headerEnd + 4);
    if (lower(request.headers["transfer-encoding"]) == "chunked") {
        std::string body;
        std::size_t pos = 0;
        for (;;) {
            std::size_t lineEnd;
            while ((lineEnd = rest.find("\r\n", pos)) == std::string::npos)
                if (!readMore(fd, rest, deadline))
                    return false;
            // strtoul reads hex digits and stops at the first other character. For example, "1a"
            // gives 26.
            const std::size_t size = std::strtoul(rest.substr(pos, lineEnd - pos).c_str(), nullptr, 16);
            // Waits for the whole chunk plus its trailing CRLF. With lineEnd 10 and size 26, that
            // needs 40 bytes. A zero chunk therefore needs "0\r\n\r\n".
            while (rest.size() < lineEnd + 2 + size + 2)
                if (!readMore(fd, rest, deadline))
                    return false;
            if (size == 0)
                break;
            body += rest.substr(lineEnd + 2, size);
            pos = lineEnd + 2 + size + 2;
        }
        request.body = body;
        return true;
    }
    // A missing or non-numeric Content-Length parses as 0, giving an empty body.
    const std::size_t length = std::strtoul(request.headers["content-length"].c_str(), nullptr, 10);
    while (rest.size() < length)
        if (!readMore(fd, rest, deadline))
            return false;
    // Bytes beyond the declared length are dropped.
    request.body = rest.substr(0, length);
    return true;
}

// Status codes not listed get the generic phrase "Status".
const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Loops over partial sends. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and on error
// the rest is silently dropped.
void sendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

// The worker starts only if both bind and listen succeed. Otherwise no thread runs and requests_
// stays empty.
LoopbackServer::LoopbackServer(std::vector<Reply> replies, int lifetimeMs)
    : replies_(std::move(replies)), lifetimeMs_(lifetimeMs)
{
    listener_ = bindLoopback(port_);
    if (listener_ >= 0 && ::listen(listener_, 4) == 0)
        thread_ = std::thread([this] { run(); });
}

// Joining before closing keeps run from polling a closed descriptor.
LoopbackServer::~LoopbackServer()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (listener_ >= 0)
        ::close(listener_);
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Blocks until the worker ends, which can include finishing the connection in progress, so the
// returned vector is no longer written to.
const std::vector<Request>& LoopbackServer::requests()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    return requests_;
}

void LoopbackServer::run()
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(lifetimeMs_);
    std::size_t answered = 0;
    // Stops when every reply is given, at the deadline, or when asked to stop
    // and no connection is waiting.
    while (answered < replies_.size() && Clock::now() < deadline) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms timeout makes an idle server recheck stop_ and the deadline regularly.
        const int ready = ::poll(&p, 1, 50);
        if (ready <= 0) {
            if (stop_)
                break;
            continue;
        }
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            continue;
        Request request;
        // A request that fails to parse consumes no reply, so the next connection still gets the
        // same scripted answer.
        if (readRequest(fd, request, deadline)) {
            const Reply& reply = replies_[answered++];
            // The body names the status, such as "answer 302".
            const std::string body = "answer " + std::to_string(reply.status);
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
            if (!reply.location.empty())
                head += "Location: " + reply.location + "\r\n";
            head += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n";
            sendAll(fd, head + body);
            // Requests are recorded in arrival order, one per reply sent.
            requests_.push_back(std::move(request));
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
}

int ClosedLoopbackPort()
{
    int port = 0;
    const int fd = bindLoopback(port);
    // Bound but never listening: the port stays ours for the moment and a
    // connection to it is refused.
    if (fd >= 0)
        ::close(fd);
    return port;
}

std::vector<Part> ParseMultipart(const std::string& contentType, const std::string& body)
{
    std::vector<Part> parts;
    const auto b = contentType.find("boundary=");
    if (b == std::string::npos)
        return parts;
    // The boundary runs to the end of the header, or to the closing quote if quoted. For example,
    // boundary="abc" yields abc.
    std::string boundary = contentType.substr(b + 9);
    if (!boundary.empty() && boundary.front() == '"')
        boundary = boundary.substr(1, boundary.find('"', 1) - 1);
    const std::string delimiter = "--" + boundary;
    std::size_t pos = body.find(delimiter);
    if (pos == std::string::npos)
        return {};
    for (;;) {
        pos += delimiter.size();
        // A delimiter followed by "--" closes the body and returns the parts collected.
        if (body.compare(pos, 2, "--") == 0)
            return parts;
        // Any malformed structure returns an empty vector, discarding parts already parsed.
        if (body.compare(pos, 2, "\r\n") != 0)
            return {};
        pos += 2;
        // Part content ends before the CRLF that precedes the next delimiter.
        const std::size_t next = body.find("\r\n" + delimiter, pos);
        if (next == std::string::npos)
            return {};
        const std::string raw = body.substr(pos, next - pos);
        const std::size_t headerEnd = raw.find("\r\n\r\n");
        if (headerEnd == std::string::npos)
            return {};
        Part part;
        std::size_t lineStart = 0;
        while (lineStart < headerEnd) {
            std::size_t lineEnd = raw.find("\r\n", lineStart);
            // The last header line ends at headerEnd, not at the blank line's second CRLF.
            if (lineEnd > headerEnd)
                lineEnd = headerEnd;
            const std::string line = raw.substr(lineStart, lineEnd - lineStart);
            if (const auto colon = line.find(':'); colon != std::string::npos)
                part.headers[lower(line.substr(0, colon))] = trim(line.substr(colon + 1));
            lineStart = lineEnd + 2;
        }
        const std::string& disposition = part.headers["content-disposition"];
        // Requiring "; " before the key keeps "name" from matching inside "filename". start skips
        // the "; ", the key and "=\"": for "; name=\"f\"", that is 4 + 4 characters, landing on f.
        auto quoted = [&](const std::string& key) {
            const auto k = disposition.find("; " + key + "=\"");
            if (k == std::string::npos)
                return std::string();
            const auto start = k + key.size() + 4;
            return disposition.substr(start, disposition.find('"', start) - start);
        };
        part.name = quoted("name");
        part.fileName = quoted("filename");
        part.body = raw.substr(headerEnd + 4);
        parts.push_back(std::move(part));
        // pos now sits on the next delimiter, which the loop steps past.
        pos = next + 2;
    }
}

} // namespace uploadtest
