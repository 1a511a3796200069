#pragma once
// A one-shot HTTP server on 127.0.0.1 for the upload tests: it listens on an
// ephemeral port, answers the requests that come in with the scripted replies
// in order, records each request, and stops by itself once the replies are
// used up or a few seconds have passed. It never talks to any other host.

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace uploadtest {

struct Request {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
};

struct Reply {
    int status = 200;
    std::string location; // sent as Location when not empty
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<Reply> replies, int lifetimeMs = 10000);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    // Waits for the server's thread to end, then gives what it received.
    const std::vector<Request>& requests();

private:
    void run();

    std::vector<Reply> replies_;
    int lifetimeMs_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<Request> requests_;
    std::thread thread_;
};

// A loopback port on which nothing listens, so a connection to it is refused.
int ClosedLoopbackPort();

struct Part {
    std::map<std::string, std::string> headers; // names in lower case
    std::string name, fileName, body;
};

// The parts of a multipart/form-data body; the boundary is taken from the
// request's content type. Empty when the body does not parse.
std::vector<Part> ParseMultipart(const std::string& contentType, const std::string& body);

} // namespace uploadtest
