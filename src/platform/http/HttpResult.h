// The outcome of one HTTP request: the reply, or why there is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/HttpRequest.h"

namespace deadeye {

enum class HttpError : std::int32_t {
    None = 0,
    // Refused before anything was sent: a bad address, a scheme other than http/https, a malformed
    // or framing header, a GET with a body, a timeout that is not positive.
    InvalidRequest = 1,
    // No usable reply: no connection, reset, not HTTP, a redirect to a refused scheme, offline.
    Network = 2,
    // The request's time limit ran out.
    Timeout = 3,
    // The reply went over the client's size limit; whatever arrived is dropped.
    TooLarge = 4,
    // The server answered with a status outside 200-299; status, headers and body are kept.
    Http = 5,
};

struct HttpResult {
    // 0 when no status line arrived.
    int status = 0;
    std::string body;
    // Headers of the final reply, in arrival order.
    HttpFields headers;
    HttpError error = HttpError::None;
    std::string errorText;

    bool Ok() const { return error == HttpError::None; }
    // The first header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;

    static HttpResult Failure(HttpError error, std::string text);
};

}  // namespace deadeye
