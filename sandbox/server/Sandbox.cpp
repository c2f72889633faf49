#include "server/Sandbox.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <sstream>

namespace sandbox {
namespace {

struct SiteName {
    const char* name;
    Site site;
};
constexpr SiteName kSites[] = {{"game", Site::Game},       {"service", Site::Service}, {"log", Site::Log},
                               {"content", Site::Content}, {"geoip", Site::GeoIp},     {"tracking", Site::Tracking}};

const char* defaultMessage(int status) {
    switch (status) {
        case 400:
            return "invalid_parameter";
        case 401:
            return "invalid_session";
        case 403:
            return "forbidden";
        case 404:
            return "not_found";
        case 406:
            return "invalid_access";
        case 409:
            return "duplicate_user";
        case 503:
            return "server_in_maintenance";
        default:
            return "internal_server_error";
    }
}

HttpResponse refusal(int status, const std::string& message) {
    HttpResponse r;
    r.status = status;
    r.body = json::serialize(json::object{{"message", message}});
    return r;
}

bool secretField(const std::string& name) {
    static const std::set<std::string> secrets = {"client_key",   "device_uid", "network_uid",
                                                  "platform_uid", "json",       "code"};
    return secrets.count(name) || name.find("token") != std::string::npos;
}

}  // namespace

std::string Sandbox::randomToken() {
    std::random_device device;
    std::string out;
    char buffer[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(buffer, sizeof buffer, "%08x", device());
        out += buffer;
    }
    return out;
}

namespace {

bool safeSegment(std::string_view s) {
    return !s.empty() && s != "." && s != ".." && s.find('\\') == std::string_view::npos &&
           s.find('\0') == std::string_view::npos;
}

std::string contentTypeOf(const std::filesystem::path& path) {
    auto ext = path.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".version" || ext == ".txt" || ext == ".tsv") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

}  // namespace

struct Sandbox::Listener {
    httplib::Server http;
    std::thread thread;
};

Sandbox::Sandbox(SandboxOptions options)
    : _options(std::move(options)),
      _store(_options.dataDir.empty() ? std::filesystem::path() : _options.dataDir / "sandbox.sqlite"),
      _clock(_options.clockSource ? ServerClock(_options.clockSource) : ServerClock(_options.clockStart)),
      _chance(_options.seed),
      _garbleChance(_options.seed ^ 0x5DEECE66DULL),
      _accountName(_options.account) {
    Speaking speaking(_options.speech);
    installCore(_server);
    installFeatures(_server);
    if (_options.extra) _options.extra(_server);
    if (auto offset = _store.setting("clock_offset")) {
        _clock.setOffset(std::stoll(*offset));
        _storedOffset = _clock.offset();
    }
    _tables.build(_server, _clock.now());
    loadTexts();
}

Sandbox::~Sandbox() {
    stop();
    // Closed in order: the next start goes on from this very moment rather than from the bound ahead.
    std::lock_guard lock(_mutex);
    if (_storedOffset == _clock.offset()) return;
    try {
        _store.putSetting("clock_offset", std::to_string(_clock.offset()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: the clock was not kept: %s\n", e.what());
    }
}

void Sandbox::loadTexts() {
    _texts.clear();
    // The packer writes both columns into the package, the English one for these servers and the Chinese one for
    // the client to ship; the repository's tables serve when there is no package.
    bool chinese = _options.speech == Speech::Chinese;
    std::error_code ec;
    auto packed = chinese ? _options.contentDir / "resources" / "locale" / "ChineseSimplified"
                          : _options.contentDir / "service" / "texts" / "English";
    if (!_options.contentDir.empty() && std::filesystem::is_regular_file(packed, ec)) {
        std::ifstream in(packed, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        _texts = text.str();
    } else if (auto content = _options.root / "content";
               !_options.root.empty() && std::filesystem::is_directory(content, ec)) {
        std::vector<std::filesystem::path> files;
        for (auto& entry : std::filesystem::recursive_directory_iterator(content, ec))
            if (entry.is_regular_file() && entry.path().filename() == "texts.tsv") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (auto& file : files) {
            std::ifstream in(file);
            std::string line;
            while (std::getline(in, line)) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                auto first = line.find('\t');
                auto second = first == std::string::npos ? first : line.find('\t', first + 1);
                if (second == std::string::npos) continue;
                auto key = line.substr(0, first);
                auto text = chinese ? line.substr(first + 1, second - first - 1) : line.substr(second + 1);
                if (key.empty() || key.front() == '#' || text.empty()) continue;
                _texts += key + "||" + text + "\n";
            }
        }
    }
    _textsChecksum = checksumOf(_texts);
}

void Sandbox::spoilContent(const std::string& file, ContentFault fault, int times) {
    std::lock_guard lock(_mutex);
    if (fault == ContentFault::None)
        _contentSpoils.erase(file);
    else
        _contentSpoils[file] = {fault, times};
}

void Sandbox::setAccessText(std::string text) {
    std::lock_guard lock(_mutex);
    _options.accessText = std::move(text);
}

HttpResponse Sandbox::handle(const HttpRequest& request) {
    std::lock_guard lock(_mutex);
    Speaking speaking(_options.speech);
    // A table of a term that has passed is the next term's from the first request that sees the new term.
    _tables.follow(_server, _clock.now());
    auto started = std::chrono::steady_clock::now();
    RequestRecord record;
    HttpResponse response;
    try {
        response = answer(request, record);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sandbox: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(), e.what());
        response = refusal(500, "internal_server_error");
    }
    record.status = response.status;
    // Past twice the bound the older half goes, so that a run that never asks keeps at least the newest.
    if (_requests.size() >= 2 * kRequestsKept)
        _requests.erase(_requests.begin(), _requests.end() - static_cast<std::ptrdiff_t>(kRequestsKept));
    _requests.push_back(record);
    if (_options.verbose) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
        std::string note;
        if (response.status != 200 && response.contentType == "application/json") note = " " + response.body;
        std::fprintf(stderr, "sandbox: %s %s %d %lldms%s\n", request.method.c_str(), request.path.c_str(),
                     response.status, static_cast<long long>(ms.count()), note.c_str());
    }
    return response;
}

HttpResponse Sandbox::answer(const HttpRequest& request, RequestRecord& record) {
    auto decoded = urlDecode(request.path);
    if (!decoded || decoded->empty() || decoded->front() != '/') return refusal(400, "invalid_path");
    std::string_view path = *decoded;
    path.remove_prefix(1);
    auto slash = path.find('/');
    auto siteName = path.substr(0, slash);
    std::string action(slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1));
    if (siteName == "company") {
        // The company-network resource server holds one file, the access text.
        record.site = "company";
        record.action = action;
        if (action != "ResourceUpdateAccess.txt" || _options.accessText.empty()) return refusal(404, "not_found");
        return HttpResponse{.status = 200, .contentType = "text/plain; charset=utf-8", .body = _options.accessText};
    }
    auto found = std::find_if(std::begin(kSites), std::end(kSites), [&](auto& s) { return siteName == s.name; });
    if (found == std::end(kSites)) return refusal(404, "not_found");
    record.site = found->name;
    record.action = action;
    if (found->site == Site::Content) {
        if (request.method != "GET" && request.method != "HEAD") return refusal(405, "method_not_allowed");
        auto spoil = _contentSpoils.find(action);
        if (spoil == _contentSpoils.end()) spoil = _contentSpoils.find(action.substr(action.rfind('/') + 1));
        if (spoil == _contentSpoils.end()) spoil = _contentSpoils.find("*");
        if (spoil == _contentSpoils.end()) return serveContent(action, request);
        auto fault = spoil->second.fault;
        if (spoil->second.times > 0 && --spoil->second.times == 0) _contentSpoils.erase(spoil);
        switch (fault) {
            case ContentFault::NotFound:
                return refusal(404, "not_found");
            case ContentFault::ServerError:
                return refusal(500, "internal_server_error");
            case ContentFault::NoAnswer:
                return HttpResponse{.status = 0};
            case ContentFault::EmptyBody:
                return HttpResponse{.status = 200, .contentType = "application/octet-stream"};
            case ContentFault::Corrupt: {
                auto r = serveContent(action, request);
                if (r.body.empty()) r.body = "?";
                for (size_t i = 0; i < r.body.size(); i += 97) r.body[i] = static_cast<char>(r.body[i] ^ 0x5a);
                return r;
            }
            case ContentFault::None:
                break;
        }
        return serveContent(action, request);
    }

    auto form = Form::parse(request.method == "GET" ? request.query : request.body);
    if (!form) return refusal(400, "invalid_form");
    for (auto& [k, v] : form->pairs()) record.fields.emplace_back(k, secretField(k) ? "***" : v);

    auto* route = _server.route(found->site, action);
    if (!route) return refusal(404, "unknown_action");

    if (auto spoil = _spoils.find(action); spoil != _spoils.end()) {
        auto s = spoil->second;
        _spoils.erase(spoil);
        if (s.status == 0) return HttpResponse{.status = 0};
        return refusal(s.status, s.message.empty() ? defaultMessage(s.status) : s.message);
    }
    // During maintenance the game server lets in only the masters.
    if (found->site == Site::Game && _switches.serverState < 1 && !_switches.isMaster)
        return refusal(503, "server_in_maintenance");
    auto response = runAction(found->site, action, *route, *form, request);
    if (auto d = _delays.find(action); d != _delays.end()) {
        response.delaySeconds = d->second;
        _delays.erase(d);
    }
    if (auto lost = _lostReplies.find(action); lost != _lostReplies.end()) {
        bool cut = lost->second;
        _lostReplies.erase(lost);
        if (!cut) return HttpResponse{.status = 0};
        response.body.resize(response.body.size() / 2);
    }
    bool json = response.contentType == "application/json";
    if ((found->site == Site::Game || found->site == Site::Service) && json && response.status == 200 &&
        _garblePercent > 0 && _garbleChance.percent(_garblePercent))
        garbleReply(response);
    return response;
}

HttpResponse Sandbox::runAction(Site site, const std::string& action, const Server::Route& route, const Form& form,
                                const HttpRequest& request) {
    Held* held = nullptr;
    json::object* account = nullptr;
    std::string accountName;
    if (route.access == Access::Session) {
        auto token = request.cookie(kSessionCookie);
        if (!token) return refusal(401, "invalid_session");
        auto session = _store.session(*token);
        held = session ? heldAccount(session->account) : nullptr;
        if (!held) return refusal(401, "invalid_session");
        account = &held->account;
        accountName = session->account;
        // Signing in on another device ends the sessions of this one; the same device may overlap its own.
        static const json::object none;
        auto* kept = account->if_contains("_sandbox");
        auto& notes = kept && kept->is_object() ? kept->get_object() : none;
        if (textAt(notes, "session") != *token && textAt(notes, "device") != session->device)
            return refusal(409, "duplicate_user");
    } else if (route.access == Access::ClientKey) {
        auto* key = form.find("client_key");
        if (!key || *key != _options.clientKey) return refusal(401, "invalid_client_key");
    }

    _store.begin();
    _running = {accountName, false};
    // A refused or failed action leaves the held account half changed: it is read again from the store.
    auto forget = [&] {
        if (account) _held.erase(accountName);
        _running = {};
    };
    try {
        Call call(*this, action, form, account, request);
        if (account) startDay(call);
        route.handler(call);
        if (account) {
            for (auto& after : _server.afterActionHandlers()) after(call);
            writeAccount(accountName, *held, call.reachedWhole() || _running.whole, call.reachedKeys());
        }
        _store.commit();
        _running = {};

        HttpResponse response;
        for (auto& cookie : call.cookies()) response.headers.emplace_back("Set-Cookie", cookie);
        if (call.textReply()) {
            response.contentType = "text/plain; charset=utf-8";
            response.body = *call.textReply();
        } else if (site == Site::Game) {
            json::object envelope;
            envelope["response"] = std::move(call.reply);
            envelope["event_check"] =
                _server.eventCheckRule() ? _server.eventCheckRule()(call.now()) : _tables.checksum("event");
            response.body = json::serialize(envelope);
        } else {
            response.body = json::serialize(call.reply);
        }
        return response;
    } catch (const Refusal& r) {
        _store.rollback();
        forget();
        return refusal(r.status, r.message);
    } catch (...) {
        _store.rollback();
        forget();
        throw;
    }
}

Sandbox::Held* Sandbox::heldAccount(const std::string& name) {
    // Another program that wrote to the file may have changed any account.
    if (int64_t version = _store.dataVersion(); version != _heldVersion) {
        _held.clear();
        _heldVersion = version;
    }
    if (auto it = _held.find(name); it != _held.end()) return &it->second;
    auto held = readAccount(name);
    if (!held) return nullptr;
    return &_held.emplace(name, std::move(*held)).first->second;
}

std::optional<Sandbox::Held> Sandbox::readAccount(const std::string& name) {
    auto parts = _store.account(name);
    if (parts.empty()) return std::nullopt;
    Held held;
    for (auto& part : parts) {
        held.account[part.key] = json::parse(part.text);
        held.stored[part.key] = {std::move(part.text), part.place};
    }
    return held;
}

/// Whether a read of the value's text gives a number of another kind somewhere in it: a whole number held unsigned
/// that a read gives signed.
static bool readsOtherwise(const json::value& value) {
    switch (value.kind()) {
        case json::kind::uint64:
            return value.get_uint64() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        case json::kind::array:
            return std::any_of(value.get_array().begin(), value.get_array().end(), readsOtherwise);
        case json::kind::object:
            return std::any_of(value.get_object().begin(), value.get_object().end(),
                               [](const json::key_value_pair& item) { return readsOtherwise(item.value()); });
        default:
            return false;
    }
}

void Sandbox::writeAccount(const std::string& name, Held& held, bool whole,
                           const std::set<std::string, std::less<>>& keys) {
    auto& account = held.account;
    std::vector<Store::Part> parts;
    auto add = [&](json::object::iterator at) {
        parts.push_back({std::string(at->key()), at - account.begin(), json::serialize(at->value())});
    };
    // Many actions reach a key only to read it, or set what it held: such a key stays as it is stored, unless the
    // value held is not what a read gives.
    auto addChanged = [&](json::object::iterator at) {
        add(at);
        auto kept = held.stored.find(parts.back().key);
        if (kept != held.stored.end() && kept->second.text == parts.back().text &&
            kept->second.place == parts.back().place && !readsOtherwise(at->value()))
            parts.pop_back();
    };
    if (!whole)
        for (auto& key : keys) {
            auto at = account.find(key);
            if (at == account.end()) {
                whole = true;
                break;
            }
            addChanged(at);
        }
    if (whole) {
        parts.clear();
        // An action that may have changed any key (and most change few) writes those whose text or place changed,
        // unless a key has gone or the store no longer holds what was kept of it (an account saved meanwhile): then
        // the account is written anew.
        bool anew = _running.whole || std::any_of(held.stored.begin(), held.stored.end(),
                                                  [&](const auto& kept) { return !account.contains(kept.first); });
        if (anew) held.stored.clear();
        for (auto at = account.begin(); at != account.end(); ++at) anew ? add(at) : addChanged(at);
        whole = anew;
    }
    _store.putAccount(name, parts, whole);
    // The account held is the one a read of the store gives, to the kind of each number.
    for (auto& part : parts) {
        account[part.key] = json::parse(part.text);
        held.stored[part.key] = {std::move(part.text), part.place};
    }
}

void Sandbox::startDay(Call& call) {
    int64_t day = ServerClock::dayOf(call.now()), week = ServerClock::weekOf(call.now());
    // Within a day the notes stay as they are.
    auto* kept = call.readAccount().if_contains("_sandbox");
    auto same = [&](const char* key, int64_t value) {
        auto* v = kept && kept->is_object() ? kept->get_object().if_contains(key) : nullptr;
        return v && v->is_int64() && v->get_int64() == value;
    };
    if (same("day", day) && same("week", week)) return;
    auto& notes = call.notes();
    if (notes.contains("day") && intAt(notes, "day") < day) {
        notes["new_week"] = intAt(notes, "week") < week;
        for (auto& handler : _server.newDayHandlers()) handler(call);
        notes.erase("new_week");
    }
    notes["day"] = day;
    notes["week"] = week;
}

/// The package the packer wrote is also the version the content server offers: the channel's version pointer under
/// a platform folder names it, and its version folder holds its files. Real files of those names go first.
static std::string mappedContentPath(const std::filesystem::path& base, const std::string& relative, bool offerUpdate) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(base / relative, ec)) return relative;
    if (offerUpdate && std::filesystem::is_regular_file(base / "samples" / relative, ec)) return "samples/" + relative;
    const std::string shipped = "yoo/DefaultPackage/";
    static const std::regex pointer(R"((test_)?PC/DefaultPackage_2\.10\.version)");
    static const std::regex versioned(R"((test_)?PC/(v[0-9.]+)/([^/]+))");
    std::smatch m;
    if (std::regex_match(relative, pointer)) return shipped + "DefaultPackage.version";
    if (std::regex_match(relative, m, versioned)) {
        std::ifstream in(base / shipped / "DefaultPackage.version");
        std::string version;
        std::getline(in, version);
        while (!version.empty() && std::isspace(static_cast<unsigned char>(version.back()))) version.pop_back();
        if (version == m[2].str()) return shipped + m[3].str();
    }
    return relative;
}

HttpResponse Sandbox::serveContent(const std::string& relative, const HttpRequest& request) {
    // Only plain relative paths inside the package: no "..", no absolute paths, no links that lead out.
    std::string_view rest = relative;
    if (rest.empty() || _options.contentDir.empty()) return refusal(404, "not_found");
    while (true) {
        auto cut = rest.find('/');
        if (!safeSegment(rest.substr(0, cut))) return refusal(403, "forbidden");
        if (cut == std::string_view::npos) break;
        rest = rest.substr(cut + 1);
    }
    std::error_code ec;
    auto base = std::filesystem::canonical(_options.contentDir, ec);
    if (ec) return refusal(404, "not_found");
    auto file = std::filesystem::weakly_canonical(base / mappedContentPath(base, relative, _options.offerUpdate), ec);
    auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (ec || b != base.end()) return refusal(403, "forbidden");
    if (!std::filesystem::is_regular_file(file, ec)) {
        // The endpoint file names the service server and its client key; the servers know both, so they write it
        // when the package has none.
        static const std::regex endpoint(R"(endpoint_[0-9.]+(_[A-Za-z]+)?\.version)");
        if (!std::regex_match(relative, endpoint)) return refusal(404, "not_found");
        auto host = request.header("Host");
        HttpResponse r;
        r.contentType = "text/plain; charset=utf-8";
        r.body = "http://" + (host && !host->empty() ? *host : std::string("127.0.0.1")) + "/service/\n" +
                 _options.clientKey + "\n";
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    HttpResponse r;
    r.contentType = contentTypeOf(file);
    r.body = body.str();
    return r;
}

void Sandbox::garbleReply(HttpResponse& response) {
    auto damage = _garbleChance.range(0, 2);
    if (damage == 2) {
        response.body.resize(response.body.size() / 2);
        return;
    }
    boost::system::error_code ec;
    auto parsed = json::parse(response.body, ec);
    if (ec || !parsed.is_object()) return;
    auto* inner = parsed.as_object().if_contains("response");
    if (!inner) inner = &parsed;
    if (!inner->is_object() || inner->as_object().empty()) {
        response.body.resize(response.body.size() / 2);
        return;
    }
    auto& reply = inner->as_object();
    auto victim = reply.begin() + _garbleChance.range(0, static_cast<int64_t>(reply.size()) - 1);
    if (damage == 0) {
        reply.erase(victim);
    } else {
        auto& v = victim->value();
        if (v.is_string())
            v = 12345;
        else if (v.is_object() || v.is_array())
            v = "garbled";
        else
            v = json::array{"garbled"};
    }
    response.body = json::serialize(parsed);
}

json::object Sandbox::makeAccount(const std::string& sample) {
    json::object account;
    SampleContext context{sample, _clock.now(), _chance};
    for (auto& builder : _server.samples()) builder(account, context);
    auto& notes = objectAt(account, "_sandbox");
    notes["sample"] = sample;
    notes["day"] = ServerClock::dayOf(context.now);
    notes["week"] = ServerClock::weekOf(context.now);
    // A new account starts with what its state already opens.
    Form none;
    HttpRequest nothing;
    Call call(*this, "", none, &account, nothing);
    for (auto& after : _server.afterActionHandlers()) after(call);
    return account;
}

void Sandbox::saveAccount(const std::string& name, const json::object& account) {
    std::vector<Store::Part> parts;
    for (auto& [key, value] : account)
        parts.push_back({std::string(key), static_cast<int64_t>(parts.size()), json::serialize(value)});
    _store.putAccount(name, parts, true);
    // The account of the action that saves it is written whole at the action's end, over this, as it was before
    // the action kept its copy; any other is read again at its next action.
    if (name == _running.name)
        _running.whole = true;
    else
        _held.erase(name);
}

std::string Sandbox::openSession(const std::string& account, const std::string& device) {
    auto token = randomToken();
    _store.putSession(token, {account, device});
    return token;
}

int Sandbox::listen(int port) {
    stop();
    _listener = std::make_unique<Listener>();
    auto& http = _listener->http;
    auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        HttpRequest r;
        r.method = req.method;
        auto q = req.target.find('?');
        r.path = req.target.substr(0, q);
        if (q != std::string::npos) r.query = req.target.substr(q + 1);
        r.body = req.body;
        for (auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        auto answer = handle(r);
        if (answer.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(answer.delaySeconds));
        if (answer.status == 0) {
            // A dropped connection: the headers promise a body that never comes.
            res.status = 200;
            res.set_content_provider(1024, "application/json",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        res.status = answer.status;
        for (auto& [k, v] : answer.headers) res.set_header(k.c_str(), v);
        // The reply goes as it is, with its length: on the loopback a compressed body saves nothing, and the HTTP
        // library would compress a reply the client accepts in brotli at its slowest setting, which held the
        // first start's table reply of megabytes for seconds.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        res.set_content_provider(body->size(), answer.contentType.c_str(),
                                 [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(body->data() + offset, length);
                                 });
    };
    for (auto* pattern : {".*"}) {
        http.Get(pattern, serve);
        http.Post(pattern, serve);
        http.Put(pattern, serve);
        http.Delete(pattern, serve);
    }
    int bound = port ? (http.bind_to_port("127.0.0.1", port) ? port : -1) : http.bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
        _listener.reset();
        return -1;
    }
    _listener->thread = std::thread([this] { _listener->http.listen_after_bind(); });
    // A stop that comes before the loop has started is lost and the join would wait for ever.
    while (!_listener->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void Sandbox::stop() {
    if (!_listener) return;
    _listener->http.stop();
    if (_listener->thread.joinable()) _listener->thread.join();
    _listener.reset();
}

int64_t Sandbox::now() {
    std::lock_guard lock(_mutex);
    return _clock.now();
}

namespace {
/// How far ahead of the running clock the store's copy is written. The clock moves every game second while the
/// game plays, and a write each time cost the fights a twentieth of their time. What a start after a kill needs is
/// a clock no older than anything stamped before the kill, by the servers or by the game from the time they gave
/// it; a bound written this far ahead, again only once the clock passes it, keeps that with one write in so many
/// seconds. A kill thus moves the clock on by up to this much, as time goes on while a real game is down.
constexpr int64_t kClockAhead = 10;
}  // namespace

void Sandbox::saveClock() {
    int64_t offset = _clock.offset();
    // Still within the bound written (a clock set back writes anew, or a restart would jump far ahead).
    if (_storedOffset && offset <= *_storedOffset && offset >= *_storedOffset - kClockAhead) return;
    _store.putSetting("clock_offset", std::to_string(offset + kClockAhead));
    _storedOffset = offset + kClockAhead;
}

void Sandbox::moveClock(int64_t seconds) {
    std::lock_guard lock(_mutex);
    _clock.move(seconds);
    saveClock();
}

void Sandbox::setClock(int64_t unixSeconds) {
    std::lock_guard lock(_mutex);
    _clock.set(unixSeconds);
    saveClock();
}

void Sandbox::fail(const std::string& action, int status, std::string message) {
    std::lock_guard lock(_mutex);
    _spoils[action] = Spoil{status, std::move(message)};
    // The failure takes the place of a lost or held-back reply planned for that request, which would otherwise
    // wait for the next one.
    _lostReplies.erase(action);
    _delays.erase(action);
}

void Sandbox::delay(const std::string& action, double seconds) {
    std::lock_guard lock(_mutex);
    _delays[action] = seconds;
}

void Sandbox::loseReply(const std::string& action, bool cut) {
    std::lock_guard lock(_mutex);
    _lostReplies[action] = cut;
}

void Sandbox::garble(double percent) {
    std::lock_guard lock(_mutex);
    _garblePercent = std::clamp(percent, 0.0, 100.0);
}

std::vector<RequestRecord> Sandbox::takeRequests() {
    std::lock_guard lock(_mutex);
    return std::exchange(_requests, {});
}

void Sandbox::changeTable(const std::string& key) {
    std::lock_guard lock(_mutex);
    Speaking speaking(_options.speech);
    _tables.change(_server, key, _clock.now());
}

void Sandbox::useAccount(const std::string& name) {
    std::lock_guard lock(_mutex);
    _accountName = name;
}

std::vector<std::string> Sandbox::accountNames() {
    std::lock_guard lock(_mutex);
    return _store.accountNames();
}

std::optional<json::object> Sandbox::storedAccount(const std::string& name) {
    std::lock_guard lock(_mutex);
    auto held = readAccount(name);
    if (!held) return std::nullopt;
    return std::move(held->account);
}

}  // namespace sandbox
