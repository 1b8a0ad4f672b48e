// Fails each request at once, without touching the network.
#include "platform/http/NullHttpClient.h"

namespace deadeye {

void NullHttpClient::Start(RequestId id, HttpRequest request) {
    Complete(id, HttpResult::Failure(HttpError::Network, "no network in this run: " + request.url + " not sent"));
}

}  // namespace deadeye
