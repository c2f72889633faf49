/*
 * Answers the game's questions about the machine from SDL, the environment, system files and the
 * kernel. The facts are gathered on the first request and kept, with the unique id read from the
 * preference store or made and saved there. Opening an address has two halves: openAddress checks
 * it and starts a helper process without waiting, and a later openAddress or takeFailedOpens
 * collects the helpers that have ended and notes which failed. Device::current() makes a
 * SystemDevice when the slot is empty, so callers need no set-up.
 */
#include "engine/device/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::string_view kUniqueIdKey = "device_unique_id";

// A file that is missing or cannot be read gives an empty string, which the callers take as "not
// known". Trailing white space is cut.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts just the form that newUniqueId makes. Upper-case digits or another length count as no
// id, and facts() then replaces the stored value.
bool isUniqueId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

std::string newUniqueId() {
    std::random_device entropy;
    std::string id;
    // Each draw gives 32 bits, written as eight digits. The zero padding matters: 0x1f must become
    // "0000001f", or the id would be shorter than 32 and be rejected on the next run.
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", entropy());
    return id;
}

std::string operatingSystem() {
    std::string pretty;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);)
        if (line.starts_with("PRETTY_NAME=")) {
            // 12 is the length of "PRETTY_NAME=". The value may stand in quotes, which are taken
            // off as a pair; the size test keeps a lone quote from counting as both.
            pretty = line.substr(12);
            if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"')
                pretty = pretty.substr(1, pretty.size() - 2);
        }
    utsname u{};
    // The kernel's name and release follow the pretty name, or stand alone when the release file
    // gave none.
    std::string kernel = uname(&u) == 0 ? fmt::format("{} {}", u.sysname, u.release) : "Linux";
    return pretty.empty() ? kernel : pretty + ", " + kernel;
}

std::string model() {
    auto vendor = firstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    auto product = firstLine("/sys/devices/virtual/dmi/id/product_name");
    auto name = vendor.empty() ? product : product.empty() ? vendor : vendor + " " + product;
    // Firmware that was never filled in carries a placeholder with "O.E.M." in it; that and an
    // empty name both become "PC".
    return name.empty() || name.find("O.E.M.") != std::string::npos ? "PC" : name;
}

int graphicsMemoryMb() {
    std::error_code ec;
    // With the error code a missing directory gives an empty loop, and so 0, instead of an
    // exception.
    for (auto& card : std::filesystem::directory_iterator("/sys/class/drm", ec)) {
        // Entries without this file, such as a card's connectors, read as empty and are passed
        // over. The first figure found wins: 8589934592 bytes become 8192.
        auto bytes = firstLine((card.path() / "device" / "mem_info_vram_total").string());
        if (!bytes.empty()) return static_cast<int>(std::strtoll(bytes.c_str(), nullptr, 10) / (1024 * 1024));
    }
    return 0;
}

// The locale the system shows its messages in, in the order the C library itself consults.
std::string systemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset, so the next one is asked.
        if (v && *v) return v;
    }
    return {};
}

std::string cultureOf(std::string_view locale) {
    // Cuts the encoding and the modifier: "zh_CN.UTF-8" becomes "zh_CN" and in the end "zh-CN".
    // Without either, find_first_of gives npos and the whole text stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en-US";
    std::string out(locale);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

}  // namespace

std::string languageOfLocale(std::string_view locale) {
    // The tag is split into a language code and the rest, both in lower case: "zh-Hant-HK" gives
    // "zh" and "hant-hk", "en" gives "en" and an empty rest.
    auto tag = locale.substr(0, locale.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return "English";
    auto cut = tag.find_first_of("_-");
    auto code = lower(tag.substr(0, cut));
    auto rest = cut == std::string_view::npos ? std::string() : lower(tag.substr(cut + 1));
    // Chinese is the one language whose name depends on the rest. A script of Hant or one of the
    // three regions means traditional; anything else, a bare "zh" included, means simplified.
    if (code == "zh") {
        bool traditional = rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo";
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
        {"nl", "Dutch"},      {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
        {"he", "Hebrew"},     {"hi", "Hindi"},         {"hu", "Hungarian"},     {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
        {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
        {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},  {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
        {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    for (auto& [c, name] : names)
        if (c == code) return std::string(name);
    return "Unknown";
}

bool isOpenableAddress(std::string_view address) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos) return false;
    auto scheme = lower(address.substr(0, colon));
    auto rest = address.substr(colon + 1);
    bool web = (scheme == "http" || scheme == "https") && rest.starts_with("//") && rest.size() > 2;
    bool mail = scheme == "mailto" && !rest.empty();
    if (!web && !mail) return false;
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from looking negative and so below 0x20
    // where char is signed.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

SystemDevice::SystemDevice(PreferenceStore* store, std::string opener) : _store(store), _opener(std::move(opener)) {}

// The device slot is let go as the process ends, after the log may be gone: the openers that have ended are reaped
// without a word.
SystemDevice::~SystemDevice() {
    // WNOHANG keeps the exit from waiting for an opener that is still running.
    for (auto& child : _children) waitpid(child.pid, nullptr, WNOHANG);
}

const DeviceFacts& SystemDevice::facts() {
    if (_haveFacts) return _facts;
    // Without a store of its own the device asks for the current one here, at the first request,
    // not at construction.
    auto& store = _store ? *_store : PreferenceStore::current();
    std::string id = store.getText(kUniqueIdKey);
    if (!isUniqueId(id)) {
        id = newUniqueId();
        store.setText(kUniqueIdKey, id);
        // Saved at once, so that the next run finds the same id even if nothing else is saved in
        // this one.
        store.save();
    }
    _facts.uniqueId = id;
    _facts.model = model();
    _facts.operatingSystem = operatingSystem();
    _facts.systemMemoryMb = SDL_GetSystemRAM();
    SDL_RendererInfo info{};
    // Driver 0 is the first that SDL lists, not necessarily the one the game's renderer uses. No
    // driver or no name gives "software".
    _facts.graphicsName =
        SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 && info.name ? info.name : "software";
    _facts.graphicsMemoryMb = graphicsMemoryMb();
    auto locale = systemLocale();
    _facts.systemLanguage = languageOfLocale(locale);
    _facts.culture = cultureOf(locale);
    // Set last: if a step above throws, the next call gathers the facts again. After that a
    // changed locale goes unnoticed.
    _haveFacts = true;
    return _facts;
}

float SystemDevice::batteryLevel() {
    // SDL reports an unknown charge as -1, which passes through as -1; 57 becomes 0.57.
    int percent = -1;
    SDL_GetPowerInfo(nullptr, &percent);
    return percent < 0 ? -1.f : static_cast<float>(percent) / 100.f;
}

bool SystemDevice::reachable() {
    // Reading the interfaces asks the kernel through a socket, which costs about a millisecond, and the game asks
    // in the middle of a frame (a stage clear saves): the answer is kept for a second.
    static std::chrono::steady_clock::time_point askedAt;
    // These are shared by all SystemDevice objects. `asked` tells a real answer from the initial
    // values, so the first call does query the kernel.
    static bool asked = false, lastAnswer = false;
    auto now = std::chrono::steady_clock::now();
    if (asked && now - askedAt < std::chrono::seconds(1)) return lastAnswer;
    ifaddrs* list = nullptr;
    bool up = false;
    if (getifaddrs(&list) == 0) {
        for (auto* a = list; a && !up; a = a->ifa_next) {
            // An interface may be listed without an address, and its pointer is then null.
            if (!a->ifa_addr) continue;
            int family = a->ifa_addr->sa_family;
            // Up means switched on, running means operational; an interface with its cable pulled
            // can be the first without the second. Loopback is not excluded.
            up = (family == AF_INET || family == AF_INET6) && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        }
        freeifaddrs(list);
    }
    // A failed query is kept for the second too, as "not reachable".
    asked = true;
    askedAt = now;
    lastAnswer = up;
    return up;
}

std::string SystemDevice::clipboardText() {
    // Before the video subsystem is started, or when the system clipboard holds no text, the
    // answer is the text last set through this object.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        // SDL hands over a buffer that the caller must free, and only with SDL_free; the text is
        // copied first.
        SDL_free(text);
        return out;
    }
    return _clipboard;
}

void SystemDevice::setClipboardText(std::string_view text) {
    // The copy serves as the fallback and also gives SDL the terminating zero that a string_view
    // does not promise.
    _clipboard = std::string(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(_clipboard.c_str()) != 0)
        Log::w("[Device] the system clipboard refused the text: {}", SDL_GetError());
}

bool SystemDevice::openAddress(std::string_view address) {
    // Collects the openers that have ended, so that they do not pile up as zombie processes.
    reap();
    if (address.empty()) return false;
    if (!isOpenableAddress(address)) {
        Log::w("[Device] refused to open \"{}\": only http, https and mailto addresses are opened", address);
        return false;
    }
    std::string target(address);
    // Both strings must stay alive and unmoved until posix_spawnp returns; the new process has its
    // own copy by then, and target may move into the list.
    char* argv[] = {_opener.data(), target.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, _opener.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself and does not report through errno.
        Log::w("[Device] could not start {} to open an address: {}", _opener, std::strerror(rc));
        return false;
    }
    _children.push_back({pid, std::move(target)});
    // True says that the opener was started. Whether it managed to open the address shows up
    // later, in takeFailedOpens.
    return true;
}

void SystemDevice::reap() {
    std::erase_if(_children, [this](const Opening& child) {
        int status = 0;
        pid_t done = waitpid(child.pid, &status, WNOHANG);
        // 0 means still running, so the entry stays for the next round.
        if (done == 0) return false;
        // The opener ran but could not open the address (no browser or mail program on the machine).
        if (done == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Log::w("[Device] {} could not open an address", _opener);
            _failed.push_back(child.address);
        }
        return true;
    });
}

std::vector<std::string> SystemDevice::takeFailedOpens() {
    if (!_children.empty()) reap();
    // Leaves the list empty, so each failure is handed out once.
    return std::exchange(_failed, {});
}

namespace {
std::shared_ptr<Device>& deviceSlot() {
    static std::shared_ptr<Device> device;
    return device;
}
}  // namespace

Device& Device::current() {
    // The reference holds until the next install, unless someone else shares ownership of the
    // device.
    if (!deviceSlot()) deviceSlot() = std::make_shared<SystemDevice>();
    return *deviceSlot();
}

void Device::install(std::shared_ptr<Device> device) {
    deviceSlot() = device ? std::move(device) : std::make_shared<SystemDevice>();
}

}  // namespace engine
