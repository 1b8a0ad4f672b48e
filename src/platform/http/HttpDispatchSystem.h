// The world's HTTP client and the frame step that hands its finished requests to their callers,
// on the main thread before Update.
#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/http/HttpClient.h"

namespace deadeye {

class HttpDispatchSystem final : public EngineSystem {
public:
    // Without a client every request fails as offline; the windowed front end installs the real one.
    explicit HttpDispatchSystem(std::shared_ptr<HttpClient> client = nullptr);

    // The current world's dispatcher, added (offline) on first use.
    static HttpDispatchSystem& Current();

    HttpClient& client() const { return *client_; }
    // For services that must keep the client alive while their requests run.
    const std::shared_ptr<HttpClient>& sharedClient() const { return client_; }

    void EarlyUpdate() override;

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace deadeye
