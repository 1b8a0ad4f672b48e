// A headless program that gets its network client the way the game does and fetches one address:
// it prints the reply's status and body, or the error, and exits 0 once the request has ended.
#include <iostream>

#include "platform/http/HttpTransportModule.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " URL\n";
        return 2;
    }
    const std::shared_ptr<deadeye::HttpClient> client = deadeye::HttpTransportModule::LoadOrOffline();
    const deadeye::HttpResult result = client->SendAndWait(deadeye::HttpRequest::Get(argv[1]));
    if (result.Ok()) std::cout << "status " << result.status << ": " << result.body << "\n";
    else std::cout << "failed: " << result.errorText << "\n";
    return 0;
}
