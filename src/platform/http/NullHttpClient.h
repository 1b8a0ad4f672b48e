// The HTTP client of offline runs: every request fails as a network error, delivered like any other.
#pragma once

#include "platform/http/HttpClient.h"

namespace deadeye {

class NullHttpClient final : public HttpClient {
protected:
    void Start(RequestId id, HttpRequest request) override;
};

}  // namespace deadeye
