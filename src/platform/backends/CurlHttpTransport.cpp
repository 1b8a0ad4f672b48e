// libcurl transfers: request checks, limits, the worker loop and the mapping of outcomes to HttpResult.
#include "platform/backends/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace deadeye {

namespace {

// How long the worker sleeps when nothing happens; new requests and shutdown wake it sooner.
constexpr int kIdlePollMs = 1000;

void InitialiseCurlOnce() {
    static std::once_flag once;
    // Process-wide and never undone: cleaning up at exit would race other static destructors.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlFreer {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct PartFreer {
    void operator()(char* part) const { curl_free(part); }
};

std::string UrlPart(CURLU* url, CURLUPart which, unsigned int flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, flags) != CURLUE_OK) return {};
    std::unique_ptr<char, PartFreer> part(raw);
    return part.get();
}

// Where a request goes; headers meant for one origin never travel to another.
struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const Origin&) const = default;
};

std::string Lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The origin of an http:// or https:// address, or nothing when the address is not one the client
// sends to. An address with a NUL byte is refused rather than cut short at it.
std::optional<Origin> HttpOrigin(const std::string& address) {
    if (address.find('\0') != std::string::npos) return std::nullopt;
    std::unique_ptr<CURLU, UrlFreer> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
    Origin origin{Lowercase(UrlPart(url.get(), CURLUPART_SCHEME)), Lowercase(UrlPart(url.get(), CURLUPART_HOST)),
                  UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if ((origin.scheme != "http" && origin.scheme != "https") || origin.host.empty()) return std::nullopt;
    return origin;
}

bool IsTokenChar(unsigned char c) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           kSymbols.find(static_cast<char>(c)) != std::string_view::npos;
}

// A header line is refused when its name is not an HTTP token, when it would set the message's
// framing or target (the client's alone: a caller's length or host lets a body pass as a second
// request), or when its value could end the line early and add headers.
std::optional<std::string> HeaderProblem(const std::string& name, const std::string& value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
        return "malformed header name '" + name + "'";
    }
    const std::string lower = Lowercase(name);
    if (lower == "content-length" || lower == "transfer-encoding" || lower == "host") {
        return "header '" + name + "' is set by the client itself";
    }
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        return "header '" + name + "' has a line break or NUL in its value";
    }
    return std::nullopt;
}

// Content-* headers describe the body and leave with it.
bool DescribesTheBody(const std::string& name) { return Lowercase(name).starts_with("content-"); }

// What may travel to another origin: the body's description and the kind of reply wanted. The
// rest (keys, tokens, cookies) was meant for the first origin only.
bool MayCrossOrigins(const std::string& name) { return DescribesTheBody(name) || Lowercase(name).starts_with("accept"); }

// The redirects a request follows; 300 and 305 are answers of their own.
bool IsFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The status code of a status line ("HTTP/1.1 204 No Content"), or 0.
int StatusOf(std::string_view line) {
    const auto space = line.find(' ');
    int status = 0;
    if (space == std::string_view::npos) return 0;
    const char* digits = line.data() + space + 1;
    std::from_chars(digits, line.data() + line.size(), status);
    return status;
}

std::string_view TrimSpace(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

struct CurlHttpTransport::Transfer {
    RequestId id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::size_t maxBodyBytes = 0;
    std::size_t maxHeaderBytes = 0;
    std::size_t headerBytes = 0;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::steady_clock::time_point deadline;
    long redirectsLeft = 0;
    // The first address's origin, and the address, method, body and headers of the current hop.
    Origin firstOrigin;
    Origin origin;
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;
    HttpFields headers;
    // The response being read: its status, whether it names a redirect target, whether its head is whole.
    int status = 0;
    bool hasLocation = false;
    bool headEnded = false;
    // Set by the callbacks when a size limit cut the reply short.
    bool overLimit = false;
    // Set when reading stopped at the end of a reply that has no body (204, 304): the connection is
    // then closed rather than kept, as bytes sent after such a head would answer the next request.
    bool endedBodyless = false;
    // Why a redirect was not followed; the transfer then fails with it.
    std::optional<HttpResult> redirectFailure;
    HttpResult result;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    // A redirect's own body is read past, not kept.
    bool Redirecting() const { return IsFollowedRedirect(status) && hasLocation; }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        if (transfer.Redirecting()) return bytes;
        if (transfer.result.body.size() + bytes > transfer.maxBodyBytes) {
            transfer.overLimit = true;
            return CURL_WRITEFUNC_ERROR;
        }
        transfer.result.body.append(data, bytes);
        return bytes;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        transfer.headerBytes += bytes;
        if (transfer.headerBytes > transfer.maxHeaderBytes) {
            transfer.overLimit = true;
            return CURL_WRITEFUNC_ERROR;
        }
        const std::string_view line(data, bytes);
        if (line.starts_with("HTTP/")) {
            // A new response begins (after a redirect or an interim reply): only the final one's headers count.
            transfer.result.headers.clear();
            transfer.status = StatusOf(line);
            transfer.hasLocation = false;
            transfer.headEnded = false;
        } else if (TrimSpace(line).empty()) {
            transfer.headEnded = true;
            if (transfer.status == 204 || transfer.status == 304) {
                transfer.endedBodyless = true;
                return CURL_WRITEFUNC_ERROR;
            }
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string name(TrimSpace(line.substr(0, colon)));
            std::string value(TrimSpace(line.substr(colon + 1)));
            if (Lowercase(name) == "location" && !value.empty()) transfer.hasLocation = true;
            transfer.result.headers.emplace_back(std::move(name), std::move(value));
        }
        return bytes;
    }

    // Checks the request and configures the handle; an error text means nothing will be sent.
    std::optional<std::string> Prepare(const Options& options) {
        const std::optional<Origin> first = HttpOrigin(request.url);
        if (!first) return "not an http:// or https:// address: '" + request.url + "'";
        if (request.timeout <= std::chrono::milliseconds::zero()) return "the timeout must be positive";
        if (request.method == HttpMethod::Get && !request.body.empty()) return "a GET request carries no body";
        for (const auto& [name, value] : request.headers) {
            if (auto problem = HeaderProblem(name, value)) return problem;
        }
        easy = curl_easy_init();
        if (easy == nullptr) return "out of memory";
        firstOrigin = origin = *first;
        url = request.url;
        method = request.method;
        body = request.body;
        headers = request.headers;
        deadline = std::chrono::steady_clock::now() + std::min(request.timeout, options.maxTimeout);
        connectTimeout = options.connectTimeout;
        redirectsLeft = options.maxRedirects;
        maxBodyBytes = options.maxBodyBytes;
        maxHeaderBytes = options.maxHeaderBytes;
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, hop by hop, so that each hop's headers can be chosen.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Refuses a declared length over the limit before any of the body is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_PROXY, options.proxy.c_str());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        return ConfigureHop();
    }

    // Sets the handle up for the current hop's address, method, body, headers and remaining time.
    std::optional<std::string> ConfigureHop() {
        curl_slist* list = nullptr;
        for (const auto& [name, value] : headers) {
            // "Name:" would remove the header; "Name;" sends it with an empty value.
            list = curl_slist_append(list, (value.empty() ? name + ";" : name + ": " + value).c_str());
            if (list == nullptr) return "out of memory";
        }
        // Sends the body at once instead of waiting for a "100 Continue" that many servers never send.
        list = curl_slist_append(list, "Expect:");
        if (list == nullptr) return "out of memory";
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
        curl_slist_free_all(std::exchange(headerList, list));

        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const long timeoutMs = std::max(1L, static_cast<long>(left.count()));
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, static_cast<long>(connectTimeout.count())));
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
        if (method != HttpMethod::Get) {
            if (method != HttpMethod::Post) {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, HttpMethodName(method).data());
            }
            if (method != HttpMethod::Delete || !body.empty()) {
                // The size goes first so that a body holding NUL bytes is sent whole.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
            }
        }
        return std::nullopt;
    }

    // After a hop ends: true when the handle is set up for the redirect the reply asks for. A
    // redirect that cannot be followed leaves redirectFailure set.
    bool FollowRedirect(CURLcode code) {
        if (code != CURLE_OK || !Redirecting()) return false;
        char* location = nullptr;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
        const std::string target = location != nullptr ? location : "";
        const std::optional<Origin> next = HttpOrigin(target);
        if (redirectsLeft <= 0) {
            redirectFailure = HttpResult::Failure(HttpError::Network, request.url + ": too many redirects");
        } else if (!next || (origin.scheme == "https" && next->scheme != "https")) {
            // Redirects may go from http to https, never from https down to http, nor to any other scheme.
            redirectFailure = HttpResult::Failure(HttpError::Network,
                                                  request.url + ": redirected to a refused address '" + target + "'");
        } else if (std::chrono::steady_clock::now() >= deadline) {
            redirectFailure = HttpResult::Failure(HttpError::Timeout, request.url + " timed out between redirects");
        }
        if (redirectFailure) return false;
        --redirectsLeft;
        // 303 asks for a GET; 301 and 302 turn a POST into one, as browsers do; 307 and 308 repeat the request.
        if (status == 303 || ((status == 301 || status == 302) && method == HttpMethod::Post)) {
            method = HttpMethod::Get;
            body.clear();
            std::erase_if(headers, [](const auto& header) { return DescribesTheBody(header.first); });
        }
        if (*next != firstOrigin) {
            std::erase_if(headers, [](const auto& header) { return !MayCrossOrigins(header.first); });
        }
        origin = *next;
        url = target;
        result = HttpResult{};
        if (auto problem = ConfigureHop()) {
            redirectFailure = HttpResult::Failure(HttpError::Network, request.url + ": " + *problem);
            return false;
        }
        return true;
    }

    HttpResult Finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (endedBodyless && code == CURLE_WRITE_ERROR) code = CURLE_OK;
        HttpResult finished = std::move(result);
        finished.status = static_cast<int>(status);
        if (redirectFailure) {
            finished.error = redirectFailure->error;
            finished.errorText = std::move(redirectFailure->errorText);
            finished.body.clear();
            return finished;
        }
        // Beyond its own limit on one header line, libcurl reports running out of memory.
        if (overLimit || code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_OUT_OF_MEMORY && !headEnded)) {
            finished.error = HttpError::TooLarge;
            finished.errorText = "the reply from " + request.url + " is larger than the client accepts";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            finished.error = HttpError::Timeout;
            finished.errorText = request.url + " timed out: " + Describe(code);
        } else if (code != CURLE_OK) {
            finished.error = HttpError::Network;
            finished.errorText = request.url + ": " + Describe(code);
        } else if (status < 200 || status > 299) {
            finished.error = HttpError::Http;
            finished.errorText = request.url + " answered HTTP " + std::to_string(status);
            return finished;
        } else {
            return finished;
        }
        // Part of a reply is no reply: nothing of it reaches the caller.
        finished.body.clear();
        return finished;
    }

    std::string Describe(CURLcode code) const { return errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code); }
};

struct CurlHttpTransport::Worker {
    Options options;
    CURLM* multi = nullptr;
    std::mutex mutex;
    bool stopping = false;
    std::vector<std::unique_ptr<Transfer>> arrivals;
    std::thread thread;
};

CurlHttpTransport::CurlHttpTransport() : CurlHttpTransport(Options{}) {}

CurlHttpTransport::CurlHttpTransport(Options options) : worker_(std::make_unique<Worker>()) {
    InitialiseCurlOnce();
    worker_->options = std::move(options);
    worker_->multi = curl_multi_init();
    worker_->thread = std::thread([this] { Run(); });
}

CurlHttpTransport::~CurlHttpTransport() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    curl_multi_wakeup(worker_->multi);
    worker_->thread.join();
    curl_multi_cleanup(worker_->multi);
}

void CurlHttpTransport::Start(RequestId id, HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    if (std::optional<std::string> problem = transfer->Prepare(worker_->options)) {
        Complete(id, HttpResult::Failure(HttpError::InvalidRequest, std::move(*problem)));
        return;
    }
    {
        std::lock_guard lock(worker_->mutex);
        worker_->arrivals.push_back(std::move(transfer));
    }
    curl_multi_wakeup(worker_->multi);
}

void CurlHttpTransport::Run() {
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        {
            std::lock_guard lock(worker_->mutex);
            if (worker_->stopping) break;
            arrived.swap(worker_->arrivals);
        }
        for (auto& transfer : arrived) {
            CURL* easy = transfer->easy;
            if (curl_multi_add_handle(worker_->multi, easy) != CURLM_OK) {
                Complete(transfer->id, HttpResult::Failure(HttpError::Network, "cannot start " + transfer->request.url));
                continue;
            }
            running.emplace(easy, std::move(transfer));
        }
        int stillRunning = 0;
        curl_multi_perform(worker_->multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(worker_->multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            curl_multi_remove_handle(worker_->multi, easy);
            auto found = running.find(easy);
            if (found == running.end()) continue;
            Transfer& transfer = *found->second;
            if (transfer.FollowRedirect(code)) {
                if (curl_multi_add_handle(worker_->multi, easy) == CURLM_OK) continue;
                transfer.redirectFailure = HttpResult::Failure(HttpError::Network, "cannot follow the redirect of " +
                                                                                       transfer.request.url);
            }
            Complete(transfer.id, transfer.Finish(code));
            running.erase(found);
        }
        curl_multi_poll(worker_->multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    std::vector<std::unique_ptr<Transfer>> unfinished;
    for (auto& [easy, transfer] : running) {
        curl_multi_remove_handle(worker_->multi, easy);
        unfinished.push_back(std::move(transfer));
    }
    {
        std::lock_guard lock(worker_->mutex);
        for (auto& transfer : worker_->arrivals) unfinished.push_back(std::move(transfer));
    }
    for (const auto& transfer : unfinished) {
        Complete(transfer->id, HttpResult::Failure(HttpError::Network, "the HTTP client shut down before " +
                                                                         transfer->request.url + " finished"));
    }
}

}  // namespace deadeye
