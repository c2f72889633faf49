/*
 * Decides at start-up whether remote updates are allowed by asking one server for a gate file and,
 * when that file is present, another for a proof text. Resolve builds the URLs, awaits RequestText
 * and passes each outcome to the policy class, which interprets it; the code here keeps the order
 * of requests, the retries and the logs. RequestText reports a request that could not be sent as
 * an ordinary response, so Resolve handles it like any other failed attempt. Results travel
 * through callbacks that run before the awaited routine ends.
 */
#include "foundation/assets/YooAssetResourceUpdateGate.h"

#include <fmt/format.h>

#include "engine/net/HttpClient.h"
#include "engine/package/PackageRuntime.h"
#include "foundation/core/Log.h"

using foundation::Log;

engine::Routine YooAssetResourceUpdateGate::RequestText(std::string url,
                                                        std::function<void(GateHttpResponse)> completed) {
    GateHttpResponse response;
    // An empty URL sends nothing and reports the default response, Succeeded false with code 0.
    // Resolve leans on this when a policy builder returns no URL and value_or makes it empty.
    if (url.empty()) {
        if (completed) completed(response);
        co_return;
    }
    std::shared_ptr<engine::HttpExchange> ex;
    try {
        engine::HttpRequest r;
        r.method = "GET";
        r.url = url;
        r.timeout = RequestTimeoutSeconds;
        r.connectTimeout = RequestTimeoutSeconds;
        ex = engine::HttpClient::current().send(std::move(r));
    } catch (const std::exception& e) {
        response.Error = e.what();
        if (completed) completed(response);
        co_return;
    }
    co_await ex->finished();
    response.Succeeded = ex->ok();
    response.ResponseCode = ex->status();
    // Status 0 leaves Text absent, which keeps it distinct from an answer whose body is empty.
    if (ex->status() != 0) response.Text = ex->body();
    if (!ex->error().empty()) response.Error = ex->error();
    if (completed) completed(response);
}

engine::Routine YooAssetResourceUpdateGate::Resolve(std::string remoteServerUrl, std::string platformFolder,
                                                    std::string localRemoteServerUrl,
                                                    std::function<void(YooAssetRemoteUpdatePlan)> completed) {
    using Policy = YooAssetResourceUpdateGatePolicy;
    auto lookup = ResourceUpdateGateLookup::Uncertain;
    GateHttpResponse last;
    std::string gateUrl;
    for (int attempt = 1; attempt <= PublicGateMaxAttempts; ++attempt) {
        gateUrl = Policy::BuildGateUrl(remoteServerUrl, platformFolder, engine::package::utcTicks()).value_or("");
        // Capturing a local by reference works because Resolve stays suspended, with its frame
        // alive, until RequestText has called back. Each attempt overwrites the previous response,
        // so the later logs describe the final one.
        co_await RequestText(gateUrl, [&last](GateHttpResponse r) { last = std::move(r); });
        lookup = Policy::ResolveGateLookup(last.Succeeded, last.ResponseCode);
        if (lookup != ResourceUpdateGateLookup::Uncertain) break;
        // The final attempt is left to the warning after the loop, which reports the same failure
        // with its URL.
        if (attempt < PublicGateMaxAttempts)
            Log::w(fmt::format("[YooAssetGate] 门禁状态无法确认，立即重试 | attempt={}/{} platform={} http={} error={}",
                               attempt, PublicGateMaxAttempts, platformFolder, last.ResponseCode,
                               last.Error.value_or("")));
    }
    auto finish = [&completed](YooAssetRemoteUpdatePlan plan) {
        if (completed) completed(plan);
    };
    if (lookup == ResourceUpdateGateLookup::Uncertain) {
        Log::w(
            fmt::format("[YooAssetGate] 无法确认门禁是否已删除，关闭远端更新并使用本地资源 | attempts={} platform={} "
                        "url={} http={} error={}",
                        PublicGateMaxAttempts, platformFolder, gateUrl, last.ResponseCode, last.Error.value_or("")));
        finish(YooAssetRemoteUpdatePlan::localOnly());
        co_return;
    }
    if (lookup == ResourceUpdateGateLookup::Missing) {
        Log::i(fmt::format("[YooAssetGate] 门禁文件不存在，所有网络允许更新 | platform={} url={}", platformFolder,
                           gateUrl));
        finish(YooAssetRemoteUpdatePlan::allow());
        co_return;
    }
    // The proof is requested once, without the gate's retries.
    auto proofUrl = Policy::BuildCompanyProofUrl(localRemoteServerUrl, engine::package::utcTicks()).value_or("");
    Log::i(
        fmt::format("[YooAssetGate] 门禁存在，开始验证公司内网 | platform={} proofUrl={}", platformFolder, proofUrl));
    GateHttpResponse proof;
    co_await RequestText(proofUrl, [&proof](GateHttpResponse r) { proof = std::move(r); });
    auto plan = Policy::ResolvePlan(lookup, proof.Succeeded, proof.ResponseCode, proof.Text);
    if (plan.ShouldUseRemoteYooAsset)
        Log::i(fmt::format("[YooAssetGate] 公司内网验证通过，允许补丁和资源更新 | platform={}", platformFolder));
    else
        Log::w(
            fmt::format("[YooAssetGate] 门禁生效且公司内网验证失败，关闭远端更新并使用本地资源 | platform={} "
                        "proofUrl={} http={} error={}",
                        platformFolder, proofUrl, proof.ResponseCode, proof.Error.value_or("")));
    finish(plan);
}
