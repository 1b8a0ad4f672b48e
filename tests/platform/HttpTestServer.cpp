// The routes of the local test server.
#include "HttpTestServer.h"

#include <httplib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace deadeye::test {

namespace {

// Runs an httplib server on its own thread and answers with predictable replies: echoes,
// redirects, chosen statuses, and bodies that are sized, chunked or slow. The constructor
// registers the routes, binds, starts the thread and waits for the server to run; the destructor
// signals, stops and joins. Handlers run on the server's threads, so the request counter and the
// stop flag they share with the test are atomics.
constexpr std::size_t kChunkBytes = 16 << 10;
constexpr int kDripBytes = 200;
constexpr auto kDripPause = std::chrono::milliseconds(50);

void Echo(const httplib::Request& request, httplib::Response& response) {
    nlohmann::json params = nlohmann::json::object();
    // Both maps may hold a name more than once; the JSON object keeps only the value visited last,
    // so a repeated parameter shows up once in the reply.
    for (const auto& [name, value] : request.params) params[name] = value;
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    const nlohmann::json reply = {{"method", request.method},
                                  {"body", request.body},
                                  {"contentType", request.get_header_value("Content-Type")},
                                  {"custom", request.get_header_value("X-Custom")},
                                  {"headers", headers},
                                  {"params", params}};
    response.set_content(reply.dump(), "application/json");
}

void Redirect(httplib::Response& response, const std::string& location, int status = 302) {
    response.status = status;
    response.set_header("Location", location);
}

}  // namespace

HttpTestServer::HttpTestServer() : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& server = *server_;
    // Without it a reply's head and body wait on each other's acknowledgement.
    server.set_tcp_nodelay(true);
    // This runs before a route is chosen, so a request for an unknown path is counted too.
    // Returning Unhandled lets normal routing go on.
    server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++requests_;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/hello", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Reply", "yes");
        response.set_content("hello", "text/plain");
    });
    server.Get("/echo", Echo);
    server.Post("/echo", Echo);
    server.Put("/echo", Echo);
    server.Delete("/echo", Echo);
    server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.status = std::stoi(request.matches[1]);
        // A 204 reply has no body; writing one would corrupt the next reply on the connection.
        if (response.status != 204) response.set_content("status " + std::string(request.matches[1]), "text/plain");
    });
    const auto redirect = [](const httplib::Request& request, httplib::Response& response) {
        const std::string status = request.get_param_value("status");
        // An absent parameter reads as an empty string, which stoi would reject by throwing, so
        // the default is chosen before it is called.
        Redirect(response, request.get_param_value("to"), status.empty() ? 302 : std::stoi(status));
    };
    server.Get("/redirect", redirect);
    server.Post("/redirect", redirect);
    server.Get("/redirect/loop", [](const httplib::Request&, httplib::Response& response) {
        Redirect(response, "/redirect/loop");
    });
    server.Get(R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
    });
    server.Get(R"(/chunked/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
        const std::size_t total = std::stoul(request.matches[1]);
        // httplib calls the provider again and again with the number of body bytes written so far,
        // until done() is called. For a total of 40000 the chunks are 16384, 16384 and 7232 bytes,
        // and the call at offset 40000 ends the body. The total is captured by value because the
        // provider runs after this handler has returned.
        response.set_chunked_content_provider("text/plain", [total](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
                sink.done();
                return true;
            }
            const std::string chunk(std::min(kChunkBytes, total - offset), 'y');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    server.Get("/drip", [this](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
            // The flag is looked at before each byte, so shutting down costs a running drip about
            // one 50 ms pause rather than the rest of its 200 bytes.
            if (stopping_ || offset >= kDripBytes) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(kDripPause);
            return sink.write("d", 1);
        });
    });

    // Binding happens before the thread exists: port_ is known by the time Url can be called, and
    // the throw below leaves no running thread behind.
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server cannot bind to 127.0.0.1");
    thread_ = std::thread([&server] { server.listen_after_bind(); });
    // stop() does nothing until the server runs, so the destructor must not race its start.
    for (int wait = 0; wait < 500 && !server.is_running(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

HttpTestServer::~HttpTestServer() {
    // The flag is set first so that a drip in progress can finish while the server shuts down; the
    // join then waits for listen_after_bind to return.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string HttpTestServer::Url(std::string_view path) const {
    // The path is appended as it stands, so it must begin with a slash.
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

}  // namespace deadeye::test
