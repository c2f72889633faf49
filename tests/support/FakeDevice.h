#pragma once
#include <string>
#include <vector>

#include "engine/device/Device.h"

namespace testing_support {

/// A device whose answers the test sets, with an in-memory clipboard and a record of the addresses opened.
class FakeDevice : public engine::Device {
public:
    engine::DeviceFacts deviceFacts{"0123456789abcdef0123456789abcdef",
                                    "Test Machine",
                                    "Test OS 1",
                                    8192,
                                    "software",
                                    0,
                                    "ChineseSimplified",
                                    "zh-CN"};
    float battery = -1;
    bool network = true;
    std::string clipboard;
    std::vector<std::string> opened;
    /// False: a machine with nothing installed to open links, which refuses every address.
    bool opens = true;
    /// Nothing: the advertising-ID service fails.
    std::optional<engine::AdvertisingInfo> advertising = engine::untrackedAdvertising();

    const engine::DeviceFacts& facts() override { return deviceFacts; }
    float batteryLevel() override { return battery; }
    bool reachable() override { return network; }
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(std::string_view text) override { clipboard = text; }
    bool openAddress(std::string_view address) override {
        if (!opens || !engine::isOpenableAddress(address)) return false;
        opened.emplace_back(address);
        return true;
    }
    std::optional<engine::AdvertisingInfo> advertisingInfo() override { return advertising; }
};

}  // namespace testing_support
