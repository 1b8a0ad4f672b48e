// The HTTP client on libcurl: one worker thread runs every transfer side by side.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/http/HttpClient.h"

namespace deadeye {

class CurlHttpTransport final : public HttpClient {
public:
    // Limits that keep a hostile or broken server from exhausting memory or holding a request open.
    struct Options {
        // Bytes of reply body; a longer reply ends as HttpError::TooLarge.
        std::size_t maxBodyBytes = 1 << 20;
        // Bytes of header lines over all responses of one request, redirects included; a single line
        // is also held to libcurl's own line limit (100 KiB). Either ends as HttpError::TooLarge.
        std::size_t maxHeaderBytes = 64 << 10;
        // Connecting gets at most this long, and never longer than the request's own timeout.
        std::chrono::milliseconds connectTimeout{5'000};
        // Upper bound on any request's timeout.
        std::chrono::milliseconds maxTimeout{60'000};
        long maxRedirects = 5;
        std::string userAgent = "Deadeye";
        // Proxy address ("http://host:port"); empty connects directly, whatever the environment says.
        std::string proxy;
    };

    CurlHttpTransport();
    explicit CurlHttpTransport(Options options);
    // Ends unfinished transfers: their completions are dropped and blocked SendAndWait callers get a
    // network error.
    ~CurlHttpTransport() override;

protected:
    void Start(RequestId id, HttpRequest request) override;

private:
    struct Transfer;
    struct Worker;
    void Run();

    std::unique_ptr<Worker> worker_;
};

}  // namespace deadeye
