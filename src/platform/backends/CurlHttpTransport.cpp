// libcurl transfers: request checks, limits, the worker loop and the mapping of outcomes to HttpResult.
#include "platform/backends/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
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

std::string UrlPart(CURLU* url, CURLUPart which) {
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, 0) != CURLUE_OK) return {};
    std::unique_ptr<char, PartFreer> part(raw);
    return part.get();
}

// The URL's scheme ("http" or "https"), or nothing when the address is not one the client sends to.
std::optional<std::string> HttpScheme(const std::string& address) {
    std::unique_ptr<CURLU, UrlFreer> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return std::nullopt;
    std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
    if ((scheme != "http" && scheme != "https") || UrlPart(url.get(), CURLUPART_HOST).empty()) return std::nullopt;
    return scheme;
}

bool IsTokenChar(unsigned char c) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           kSymbols.find(static_cast<char>(c)) != std::string_view::npos;
}

// A header line is refused when its name is not an HTTP token or its value could end the line early,
// which would let a caller's text add headers or a second request.
std::optional<std::string> HeaderProblem(const std::string& name, const std::string& value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) {
        return "malformed header name '" + name + "'";
    }
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        return "header '" + name + "' has a line break or NUL in its value";
    }
    return std::nullopt;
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
    // Set by the callbacks when a size limit cut the reply short.
    bool overLimit = false;
    HttpResult result;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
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
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            transfer.result.headers.emplace_back(std::string(TrimSpace(line.substr(0, colon))),
                                                 std::string(TrimSpace(line.substr(colon + 1))));
        }
        return bytes;
    }

    // Checks the request and configures the handle; an error text means nothing will be sent.
    std::optional<std::string> Prepare(const Options& options) {
        const std::optional<std::string> scheme = HttpScheme(request.url);
        if (!scheme) return "not an http:// or https:// address: '" + request.url + "'";
        if (request.timeout <= std::chrono::milliseconds::zero()) return "the timeout must be positive";
        if (request.method == HttpMethod::Get && !request.body.empty()) return "a GET request carries no body";
        for (const auto& [name, value] : request.headers) {
            if (auto problem = HeaderProblem(name, value)) return problem;
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        }
        // Sends the body at once instead of waiting for a "100 Continue" that many servers never send.
        headerList = curl_slist_append(headerList, "Expect:");

        easy = curl_easy_init();
        if (easy == nullptr || headerList == nullptr) return "out of memory";
        const long timeoutMs = static_cast<long>(std::min(request.timeout, options.maxTimeout).count());
        const long connectMs = std::min(timeoutMs, static_cast<long>(options.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects may go from http to https, never from https down to http, nor to any other scheme.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, *scheme == "https" ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
        // Refuses a declared length over the limit before any of the body is read.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_PROXY, options.proxy.c_str());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, options.userAgent.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        if (request.method != HttpMethod::Get) {
            if (request.method != HttpMethod::Post) {
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, HttpMethodName(request.method).data());
            }
            if (request.method != HttpMethod::Delete || !request.body.empty()) {
                // The size goes first so that a body holding NUL bytes is sent whole.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            }
        }
        maxBodyBytes = options.maxBodyBytes;
        maxHeaderBytes = options.maxHeaderBytes;
        return std::nullopt;
    }

    HttpResult Finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResult finished = std::move(result);
        finished.status = static_cast<int>(status);
        if (overLimit || code == CURLE_FILESIZE_EXCEEDED) {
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
            auto node = running.extract(easy);
            curl_multi_remove_handle(worker_->multi, easy);
            if (node) Complete(node.mapped()->id, node.mapped()->Finish(code));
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
