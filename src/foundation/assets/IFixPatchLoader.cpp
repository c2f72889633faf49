#include "foundation/assets/IFixPatchLoader.h"

#include <fmt/format.h>

#include "engine/net/HttpClient.h"
#include "engine/package/CodePatch.h"
#include "engine/package/PackageFormat.h"
#include "engine/package/PackageRuntime.h"
#include "foundation/assets/YooAssetPolicies.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Log.h"
#include "foundation/core/SettingInfo.h"

using foundation::Log;
using foundation::SettingInfo;

OptionalPatchDownloadDecision IFixPatchDownloadPolicy::Resolve(bool requestSucceeded, int64_t responseCode,
                                                               int64_t byteCount) {
    if (responseCode == 404) return OptionalPatchDownloadDecision::Missing;
    if (responseCode >= 200 && responseCode <= 299 && requestSucceeded && byteCount >= 1)
        return OptionalPatchDownloadDecision::Load;
    return OptionalPatchDownloadDecision::Failed;
}

std::string IFixPatchLoader::DigestSettingKey(const std::string& platformFolder) {
    return "patch_sha256_" + platformFolder + "_" + SettingInfo::resourceChannel;
}

engine::Routine IFixPatchLoader::TryDownloadAndLoad(std::string remoteServerUrl, std::string platformFolder,
                                                    std::function<void(bool)> completed) {
    auto finish = [&completed](bool r) {
        if (completed) completed(r);
    };
    if (Loaded) {
        finish(true);
        co_return;
    }
    if (Attempted) {
        finish(false);
        co_return;
    }
    Attempted = true;
    platformOfLastRequest = platformFolder;
    const std::string channel = SettingInfo::resourceChannel;
    auto url = YooAssetResourceChannelPolicy::BuildPatchUrl(remoteServerUrl, platformFolder, channel,
                                                            engine::package::utcTicks());
    if (!url) {
        Log::w(fmt::format("[IFix] 补丁 URL 无效，跳过 | channel={} platform={}", channel, platformFolder));
        finish(false);
        co_return;
    }
    std::shared_ptr<engine::HttpExchange> ex;
    try {
        engine::HttpRequest r;
        r.method = "GET";
        r.url = *url;
        r.timeout = RequestTimeoutSeconds;
        r.connectTimeout = RequestTimeoutSeconds;
        Log::i("[IFix] 开始下载渠道补丁 | url=" + *url);
        ex = engine::HttpClient::current().send(std::move(r));
    } catch (const std::exception& e) {
        Log::w(fmt::format("[IFix] 补丁请求创建失败，已跳过 | channel={} platform={} url={} error={}", channel,
                           platformFolder, *url, e.what()));
        finish(false);
        co_return;
    }
    co_await ex->finished();
    bool success = ex->ok();
    Log::i(fmt::format("[IFix] 补丁请求完成 | url={} result={} http={} bytes={} error={}", *url,
                       success ? "Success" : (ex->status() ? "ProtocolError" : "ConnectionError"), ex->status(),
                       ex->body().size(), ex->error()));
    switch (IFixPatchDownloadPolicy::Resolve(success, ex->status(), static_cast<int64_t>(ex->body().size()))) {
        case OptionalPatchDownloadDecision::Missing:
            Log::i(
                fmt::format("[IFix] 当前资源渠道没有补丁，继续启动 | channel={} platform={}", channel, platformFolder));
            finish(false);
            break;
        case OptionalPatchDownloadDecision::Failed:
            Log::w(fmt::format("[IFix] 补丁下载失败，已跳过 | channel={} platform={} http={} error={}", channel,
                               platformFolder, ex->status(), ex->error()));
            finish(false);
            break;
        case OptionalPatchDownloadDecision::Load:
            finish(TryApplyPatchBytes(ex->body(), *url));
            break;
    }
}

bool IFixPatchLoader::TryApplyPatchBytes(const std::string& bytes, const std::string& source) {
    const std::string channel = SettingInfo::resourceChannel;
    if (bytes.empty()) return false;
    auto key = DigestSettingKey(platformOfLastRequest.empty() ? "PC" : platformOfLastRequest);
    auto expected = assets_text::trim(foundation::BuildConfig::get(key));
    if (expected.empty()) {
        Log::w(fmt::format("[IFix] 补丁未配置摘要，不予加载 | channel={} source={} setting={}", channel, source, key));
        return false;
    }
    auto actual = engine::package::sha256Hex(bytes);
    if (!assets_text::equalsIgnoreCase(actual, expected)) {
        Log::w(fmt::format("[IFix] 补丁摘要不符，不予加载 | channel={} source={} sha256={}", channel, source, actual));
        return false;
    }
    std::string error;
    if (!engine::code_patch::load(bytes, &error)) {
        Log::w(fmt::format("[IFix] 补丁加载失败，已跳过 | channel={} source={} error={}", channel, source, error));
        return false;
    }
    Loaded = true;
    Log::i(fmt::format("[IFix] 补丁加载成功 | channel={} size={} source={}", channel, bytes.size(), source));
    return true;
}
