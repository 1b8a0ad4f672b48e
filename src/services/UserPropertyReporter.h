// Asks two public web services, when its scene starts, for the device's public address and its
// country, and writes the answers to the log. Neither answer is stored or reported further.
// Addresses: the settings ipLookupUrl and countryLookupUrl (the country service's base path,
// followed by the address to look up); an empty address is a lookup without a network.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/http/HttpResult.h"

namespace deadeye {

template <class T> class Reflector;

class UserPropertyReporter : public Behaviour {
public:
    // The public address to look the country up for; stays empty, so the service looks up the caller.
    std::string externalIP;
    std::string countryName, ipName;  // never set: the answers are only logged

    void Start() override;

    static void Reflect(Reflector<UserPropertyReporter>& r);

private:
    void RequestAddress();
    void RequestCountry();
    // Sends an empty form to `url`; `onReply` gets the result on the main thread, a failed one
    // at once when there is no address.
    void PostEmptyForm(const std::string& url, std::function<void(const HttpResult&)> onReply);
    static void OnAddress(const std::string& ip);
    static void OnCountry(const std::string& country);
};

}  // namespace deadeye
