#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/Sandbox.h"

namespace sandbox_testing {

using sandbox::json::array;
using sandbox::json::object;

/// 05:59:50 on a Thursday, server time: ten seconds before a day change.
constexpr int64_t kBeforeDayChange = 1767218390;

struct Reply {
    int status = 0;
    sandbox::HttpResponse http;
    sandbox::json::value body;
    /// What the game server put under "response" (the whole body for the other servers).
    const object& response() const;
    const object& at(std::string_view key) const { return response().at(key).as_object(); }
};

/// Fresh servers in a folder of their own, a client that keeps the session cookie, and a repository with one
/// texts file.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    sandbox::SandboxOptions options() const;
    void open(sandbox::SandboxOptions options);
    void open() { open(options()); }

    Reply post(const std::string& path, sandbox::Pairs fields = {});
    Reply get(const std::string& path);
    /// The gate and the publisher sign-in, as the client does them, from one device.
    Reply signIn(const std::string& device = "device-1");
    object stored() { return *servers->storedAccount(servers->accountName()); }

    std::filesystem::path dir;
    std::unique_ptr<sandbox::Sandbox> servers;
    std::string cookie;
};

/// The servers opened on the veteran account, signed in from one device.
class VeteranSandboxTest : public SandboxTest {
protected:
    void SetUp() override;
};

}  // namespace sandbox_testing
