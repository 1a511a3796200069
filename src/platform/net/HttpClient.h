#pragma once
// One HTTP POST of a multipart/form-data body, following redirects, run to
// its end before the call returns.

#include <string>
#include <vector>

namespace platform {

struct HttpFilePart {
    std::string fieldName;
    std::string fileName;
    std::string contentType;
    std::string bytes;
};

struct HttpResult {
    bool connected = false;  // a server answered
    int status = 0;          // its HTTP status
    std::string error;       // what went wrong, for the user
    std::string finalUrl;    // after redirects
    bool ok() const { return connected && status >= 200 && status < 300; }
};

// Posts the parts in order; gives up after `timeoutMs`.
HttpResult PostMultipart(const std::string& url, const std::vector<HttpFilePart>& parts, int timeoutMs = 60000);

} // namespace platform
