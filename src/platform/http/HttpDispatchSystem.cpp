// Completion delivery for the world's HTTP client.
#include "platform/http/HttpDispatchSystem.h"

#include "platform/http/NullHttpClient.h"
#include "platform/services/CurrentSystem.h"

namespace deadeye {

// Holds a client that is never null, putting an offline one in place of a missing one, and runs
// its waiting completions in each EarlyUpdate.
HttpDispatchSystem::HttpDispatchSystem(std::shared_ptr<HttpClient> client)
    : client_(client ? std::move(client) : std::make_shared<NullHttpClient>()) {}

HttpDispatchSystem& HttpDispatchSystem::Current() { return CurrentSystem<HttpDispatchSystem>(); }

void HttpDispatchSystem::EarlyUpdate() { client_->DeliverCompletions(); }

}  // namespace deadeye
