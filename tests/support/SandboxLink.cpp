/*
 * Turns a client request into a sandbox request, has the servers answer it within the process and
 * turns the answer back into a client reply. The time each answer takes is added to one running
 * total, which ServerWork feeds from its destructor.
 */
#include "support/SandboxLink.h"

#include "server/Sandbox.h"

namespace testing_support {

namespace {
double serverTime = 0;
}  // namespace

double serverMilliseconds() { return serverTime; }

ServerWork::~ServerWork() {
    serverTime += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count();
}

engine::InProcessHttpClient::Handler sandboxHandler(sandbox::Sandbox& servers) {
    // Holds the servers by reference, so they must outlive the handler.
    return [&servers](const engine::HttpRequest& request) {
        sandbox::HttpRequest r;
        r.method = request.method;
        std::string_view url = request.url;
        auto scheme = url.find("://");
        auto rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
        auto pathStart = rest.find('/');
        auto host = rest.substr(0, pathStart);
        auto target = pathStart == std::string_view::npos ? std::string_view("/") : rest.substr(pathStart);
        auto query = target.find('?');
        r.path = std::string(target.substr(0, query));
        if (query != std::string_view::npos) r.query = std::string(target.substr(query + 1));
        if (request.method != "GET") r.body = engine::formEncode(request.fields);
        r.headers = request.headers;
        r.headers.emplace_back("Host", std::string(host));
        // Lives until the lambda returns, so building the reply is counted too, but not the
        // parsing above.
        ServerWork work;
        auto answer = servers.handle(r);
        engine::InProcessHttpClient::Reply reply;
        reply.status = answer.status;
        reply.headers = answer.headers;
        reply.headers.emplace_back("Content-Type", answer.contentType);
        reply.body = std::move(answer.body);
        reply.delaySeconds = answer.delaySeconds;
        return reply;
    };
}

}  // namespace testing_support
