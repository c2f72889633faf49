#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

using Pairs = std::vector<std::pair<std::string, std::string>>;

/// One request as it reaches the servers, whether over a socket or handed over in process. The path holds the
/// site ("/game/player/main"); form fields are the url-encoded body of a POST, or the query of a GET.
struct HttpRequest {
    std::string method = "POST";
    std::string path;
    std::string query;
    std::string body;
    Pairs headers;

    /// The first header of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
    /// The value of one cookie of the Cookie header.
    std::optional<std::string> cookie(std::string_view name) const;
};

/// One reply. Status 0 stands for a connection dropped without any reply.
struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    Pairs headers;
    /// Seconds the reply is held back. Over a socket the reply waits that long; an in-process client delivers it
    /// after that much of its own time.
    double delaySeconds = 0;

    std::optional<std::string> header(std::string_view name) const;
};

/// Form fields in their order. A name sent twice keeps its first place and its last value, as a client map would.
class Form {
public:
    Form() = default;
    explicit Form(Pairs pairs);
    /// Null when the text is not valid url encoding.
    static std::optional<Form> parse(std::string_view encoded);
    std::string encode() const;

    const std::string* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    const Pairs& pairs() const { return _pairs; }
    void set(std::string name, std::string value);

private:
    Pairs _pairs;
};

std::optional<std::string> urlDecode(std::string_view text);
std::string urlEncode(std::string_view text);

}  // namespace sandbox
