#pragma once
#include <sys/types.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore;

/// What the game reports about the machine it runs on (the login sends most of it).
struct DeviceFacts {
    /// Stable across runs of the game on this machine until its data is cleared: 32 hexadecimal digits.
    std::string uniqueId;
    std::string model;
    std::string operatingSystem;
    int systemMemoryMb = 0;
    /// The drawing back end ("opengl", "software"), and its memory when the system tells (else 0).
    std::string graphicsName;
    int graphicsMemoryMb = 0;
    /// The system's language by name ("ChineseSimplified", "English", "Unknown"), and its culture ("zh-CN").
    std::string systemLanguage;
    std::string culture;
};

/// What the device's advertising-ID service tells.
struct AdvertisingInfo {
    std::string id;
    bool limitTracking = false;
    bool operator==(const AdvertisingInfo&) const = default;
};
/// The answer of a device whose user has turned ad tracking off: the all-zero id, tracking limited.
inline AdvertisingInfo untrackedAdvertising() { return {"00000000-0000-0000-0000-000000000000", true}; }

/// The device around the game: its facts, battery, network, clipboard and the browser. Tests and the driver
/// install one whose answers they choose.
class Device {
public:
    virtual ~Device() = default;
    virtual const DeviceFacts& facts() = 0;
    /// Charge from 0 to 1, or -1 when the device cannot tell (a desktop without a battery).
    virtual float batteryLevel() = 0;
    /// Whether there is a network to try. A machine with only its loopback interface counts, since the local
    /// servers are reached through it.
    virtual bool reachable() = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(std::string_view text) = 0;
    /// Opens an http, https or mailto address in the user's browser or mail program. Any other address is
    /// refused with a warning; an empty one is ignored. False when nothing was opened.
    virtual bool openAddress(std::string_view address) = 0;
    /// The addresses handed over whose opening has since failed (the program that opens them found nothing to
    /// open them with), each told once.
    virtual std::vector<std::string> takeFailedOpens() { return {}; }
    /// Nothing where the device has no advertising-ID service.
    virtual std::optional<AdvertisingInfo> advertisingInfo() = 0;

    static Device& current();
    /// Replaces the device; null puts back the real one (without a store for its id).
    static void install(std::shared_ptr<Device> device);
};

/// The machine itself. The unique id is made once and kept in `store`; addresses go to `opener` as a single
/// argument, started directly and never through a shell.
class SystemDevice : public Device {
public:
    explicit SystemDevice(PreferenceStore* store = nullptr, std::string opener = "xdg-open");
    ~SystemDevice() override;
    const DeviceFacts& facts() override;
    float batteryLevel() override;
    bool reachable() override;
    std::string clipboardText() override;
    void setClipboardText(std::string_view text) override;
    bool openAddress(std::string_view address) override;
    std::vector<std::string> takeFailedOpens() override;
    /// A desktop has no advertising-ID service and nothing tracks its user, so it answers as a phone on which ad
    /// tracking is turned off.
    std::optional<AdvertisingInfo> advertisingInfo() override { return untrackedAdvertising(); }

private:
    void reap();
    PreferenceStore* _store;
    std::string _opener;
    bool _haveFacts = false;
    DeviceFacts _facts;
    std::string _clipboard;  // when the system clipboard cannot be reached
    struct Opening {
        pid_t pid;
        std::string address;
    };
    std::vector<Opening> _children;
    std::vector<std::string> _failed;
};

/// Whether the device may be asked to open the address: http, https or mailto, without control characters.
bool isOpenableAddress(std::string_view address);
/// The language name of a locale tag such as "zh_CN.UTF-8", "ko-KR" or "en"; "Unknown" for any other.
std::string languageOfLocale(std::string_view locale);

}  // namespace engine
