/*
 * Holds the decisions of the asset start-up as functions without state: they take texts, flags and
 * counts and return a URL, a file name, a key or a yes or no. Texts are optional, and a missing or
 * blank one that is required leads to an empty result or a refusal instead of an exception. The
 * channel check is the common base: version pointers, patches, stored keys and version matching
 * all go through IsValidResourceChannel. Outside their arguments, the functions look only at the
 * build configuration and at whether a directory exists.
 */
#include "foundation/assets/YooAssetPolicies.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "foundation/core/BuildConfig.h"

namespace assets_text {
namespace {
bool space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

// An absent text counts as blank, so code that has passed this check may dereference the optional.
bool isBlank(const OptText& s) { return trim(s).empty(); }

// Inner white space stays: "  a b \n" becomes "a b". An absent text gives an empty one.
std::string trim(const OptText& s) {
    if (!s) return {};
    size_t b = 0, e = s->size();
    while (b < e && space(static_cast<unsigned char>((*s)[b]))) ++b;
    while (e > b && space(static_cast<unsigned char>((*s)[e - 1]))) --e;
    return s->substr(b, e - b);
}

std::string withoutTrailingSlashes(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::string withoutOuterSlashes(std::string s) {
    s = withoutTrailingSlashes(std::move(s));
    size_t b = 0;
    while (b < s.size() && s[b] == '/') ++b;
    return s.substr(b);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because tolower is undefined for negative values, which bytes above 127
    // can be in a signed char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}
}  // namespace assets_text

using namespace assets_text;

namespace {
// Empty parts are kept and there is always at least one: "1..2" gives "1", "" and "2". The
// callers' part counts rely on this, as a trailing dot in "1.4." makes a third part and the text
// is refused.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t at = 0;
    while (true) {
        auto cut = s.find(sep, at);
        out.push_back(s.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
        if (cut == std::string::npos) return out;
        at = cut + 1;
    }
}

std::optional<int32_t> int32Of(const std::string& digits) {
    // from_chars alone would accept a minus sign. A number too large, such as "2147483648", passes
    // this test and is refused by the error code below; leading zeros are accepted.
    if (!YooAssetResourceChannelPolicy::IsDigitsOnly(digits)) return std::nullopt;
    int32_t v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
    return v;
}

/// The access text with white space and byte-order marks (three bytes in UTF-8) trimmed at both ends.
std::string preparedAccessText(const std::string& raw) {
    static const std::string bom = "\xEF\xBB\xBF";
    // Trimming first exposes a mark that stands behind white space, and the second trim removes
    // white space that stood between the mark and the text.
    std::string s = trim(raw);
    while (s.starts_with(bom)) s.erase(0, bom.size());
    while (s.size() >= bom.size() && s.ends_with(bom)) s.resize(s.size() - bom.size());
    return trim(s);
}
}  // namespace

// ---- the gate

OptText YooAssetResourceUpdateGatePolicy::BuildGateUrl(const OptText& remoteServerUrl, const OptText& platformFolder,
                                                       int64_t cacheBustValue) {
    if (isBlank(remoteServerUrl) || isBlank(platformFolder)) return std::nullopt;
    return withoutTrailingSlashes(*remoteServerUrl) + "/" + withoutOuterSlashes(*platformFolder) +
           "/ResourceUpdateGate.json?t=" + std::to_string(cacheBustValue);
}

ResourceUpdateGateLookup YooAssetResourceUpdateGatePolicy::ResolveGateLookup(bool requestSucceeded,
                                                                             int64_t responseCode) {
    // Tested before the success flag, so a 404 counts as missing even when the request is reported
    // as failed. A time-out or a 500 proves nothing about the gate and ends as Uncertain.
    if (responseCode == 404) return ResourceUpdateGateLookup::Missing;
    if (requestSucceeded && responseCode >= 200 && responseCode <= 299) return ResourceUpdateGateLookup::Present;
    return ResourceUpdateGateLookup::Uncertain;
}

YooAssetRemoteUpdatePlan YooAssetResourceUpdateGatePolicy::ResolvePlan(ResourceUpdateGateLookup gateLookup,
                                                                       bool companyProofRequestSucceeded,
                                                                       int64_t companyProofResponseCode,
                                                                       const OptText& companyProofContent) {
    // A gate known to be missing allows updates without any proof; every other state has to pass
    // the checks below.
    if (gateLookup == ResourceUpdateGateLookup::Missing) return YooAssetRemoteUpdatePlan::allow();
    if (!companyProofContent) return YooAssetRemoteUpdatePlan::localOnly();
    auto expected = ExpectedAccessText();
    // All conditions must hold together, so an Uncertain gate stays local even with a matching
    // proof. Requiring a non-empty expected text keeps an unconfigured build from matching an
    // empty answer.
    bool ok = companyProofResponseCode >= 200 && companyProofResponseCode <= 299 &&
              gateLookup == ResourceUpdateGateLookup::Present && companyProofRequestSucceeded && !expected.empty() &&
              preparedAccessText(*companyProofContent) == expected;
    return ok ? YooAssetRemoteUpdatePlan::allow() : YooAssetRemoteUpdatePlan::localOnly();
}

OptText YooAssetResourceUpdateGatePolicy::BuildCompanyProofUrl(const OptText& localRemoteServerUrl,
                                                               int64_t cacheBustValue) {
    if (isBlank(localRemoteServerUrl)) return std::nullopt;
    return withoutTrailingSlashes(*localRemoteServerUrl) +
           "/ResourceUpdateAccess.txt?t=" + std::to_string(cacheBustValue);
}

std::string YooAssetResourceUpdateGatePolicy::ExpectedAccessText() {
    return foundation::BuildConfig::get("resource_access_text");
}

// ---- the channel

bool YooAssetResourceChannelPolicy::IsDigitsOnly(const OptText& value) {
    // The loop alone would accept an empty text.
    if (!value || value->empty()) return false;
    for (char c : *value)
        if (c < '0' || c > '9') return false;
    return true;
}

// A channel is major.minor with a major from 1 and a minor from 1 to 12: "1.12" is valid, while
// "1.13", "0.5" and "1.2.3" are not.
bool YooAssetResourceChannelPolicy::IsValidResourceChannel(const OptText& resourceChannel) {
    if (isBlank(resourceChannel)) return false;
    auto parts = split(trim(resourceChannel), '.');
    if (parts.size() != 2) return false;
    auto major = int32Of(parts[0]);
    auto minor = int32Of(parts[1]);
    return major && minor && *major >= 1 && *minor >= 1 && *minor <= 12;
}

bool YooAssetResourceChannelPolicy::IsPackageVersionCompatible(const OptText& packageVersion,
                                                               const OptText& resourceChannel) {
    auto version = trim(packageVersion);
    auto channel = trim(resourceChannel);
    // The channel is validated first, so splitting it below surely gives the two parts that are
    // read.
    if (version.empty() || !IsValidResourceChannel(channel) || version[0] != 'v') return false;
    auto parts = split(version, '.');
    if (parts.size() != 4 || parts[0].size() < 2) return false;
    auto wanted = split(channel, '.');
    if (parts[0].substr(1) != wanted[0] || parts[1] != wanted[1]) return false;
    for (int i : {2, 3}) {
        auto v = int32Of(parts[static_cast<size_t>(i)]);
        if (!v || *v < 1) return false;
    }
    return true;
}

OptText YooAssetResourceChannelPolicy::GetVersionPointerFileName(const OptText& packageName,
                                                                 const OptText& resourceChannel) {
    auto name = trim(packageName);
    auto channel = trim(resourceChannel);
    // A slash in the name would turn the file name into a path, so it is refused. "DefaultPackage"
    // with channel "1.4" gives "DefaultPackage_1.4.version".
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || !IsValidResourceChannel(channel))
        return std::nullopt;
    return name + "_" + channel + ".version";
}

std::string YooAssetResourceChannelPolicy::MapRemoteVersionFileName(const std::string& requestedFileName,
                                                                    const OptText& packageName,
                                                                    const OptText& resourceChannel) {
    if (requestedFileName.empty()) return requestedFileName;
    // Only the package's plain version file is redirected to the channel's pointer; other names
    // pass unchanged. When no pointer name can be built, the requested name is kept.
    if (equalsIgnoreCase(requestedFileName, trim(packageName) + ".version"))
        return GetVersionPointerFileName(packageName, resourceChannel).value_or(requestedFileName);
    return requestedFileName;
}

OptText YooAssetResourceChannelPolicy::GetPatchFileName(const OptText& resourceChannel) {
    if (!IsValidResourceChannel(resourceChannel)) return std::nullopt;
    return std::string(PatchedModuleName) + "_" + trim(resourceChannel) + ".patch.bytes";
}

OptText YooAssetResourceChannelPolicy::BuildPatchUrl(const OptText& remoteServerUrl, const OptText& platformFolder,
                                                     const OptText& resourceChannel, int64_t cacheBuster) {
    auto base = withoutTrailingSlashes(trim(remoteServerUrl));
    auto folder = withoutOuterSlashes(trim(platformFolder));
    auto file = GetPatchFileName(resourceChannel);
    // Tested after the stripping, so a folder of "/" alone also counts as missing.
    if (base.empty() || folder.empty() || !file || file->empty()) return std::nullopt;
    return base + "/" + folder + "/" + *file + "?t=" + std::to_string(cacheBuster);
}

OptText YooAssetResourceChannelPolicy::GetLastKnownGoodKey(const OptText& packageName, const OptText& platformFolder,
                                                           const OptText& resourceChannel) {
    auto name = trim(packageName);
    auto folder = trim(platformFolder);
    auto channel = trim(resourceChannel);
    // Package, platform folder and channel are all part of the key, so a version stored for
    // channel "1.4" is not found under "1.5".
    if (name.empty() || folder.empty() || !IsValidResourceChannel(channel)) return std::nullopt;
    return "YooAsset.LastKnownGood." + name + "." + folder + "." + channel;
}

// ---- thresholds

bool YooAssetRecoveryPolicy::CanAttemptLastKnownGood(const OptText& packageVersion, bool cachedHashExists,
                                                     bool cachedManifestExists) {
    // The hash and the manifest are needed as a pair; one without the other is not worth an
    // attempt.
    return cachedHashExists && cachedManifestExists && !isBlank(packageVersion);
}

bool YooAssetRecoveryPolicy::CanUseLastKnownGood(bool manifestLoaded, int missingBundleCount) {
    // A single missing bundle rules the version out, because this check accepts no partly cached
    // package.
    return manifestLoaded && missingBundleCount == 0;
}

bool YooAssetRecoveryPolicy::IsLocalManifestActivationTimedOut(double elapsedSeconds) {
    return elapsedSeconds >= LocalManifestActivationTimeoutSeconds;
}

bool YooAssetBuildinReusePolicy::ShouldImportBeforeRemoteDownload(int pendingDownloadCount) {
    return pendingDownloadCount > 0;
}

bool YooAssetStartupGate::CanEnterGame(bool packageReady, bool atlasReady, bool spriteAssetReady,
                                       bool allowLocalOnlyDegradedEntry) {
    // The package is required in every case. The degraded entry waives only the atlas and the
    // sprite asset.
    return packageReady && (allowLocalOnlyDegradedEntry || (atlasReady && spriteAssetReady));
}

// ---- development and build

OptText YooAssetEditorResourceModePolicy::ResolveRemoteServerUrl(bool useHotUpdateResources,
                                                                 const OptText& cdnServerUrl) {
    if (!useHotUpdateResources || isBlank(cdnServerUrl)) return std::nullopt;
    return withoutTrailingSlashes(*cdnServerUrl);
}

OptText YooAssetVersionPolicy::ResolveRequired(const OptText& explicitVersion) {
    // No default is made up for a missing version: the caller gets nothing and has to deal with
    // it.
    if (isBlank(explicitVersion)) return std::nullopt;
    return trim(explicitVersion);
}

bool YooAssetVersionPolicy::CanCreateBuildOutput(const OptText& versionDirectory) {
    if (isBlank(versionDirectory)) return false;
    std::error_code ec;
    // An existing directory is refused, so a version's output is not built over an earlier one. A
    // path that cannot be examined counts as not being a directory and is allowed.
    return !std::filesystem::is_directory(*versionDirectory, ec);
}

bool YooAssetCatalogPolicy::MatchesIdentity(const OptText& expectedPackageName, const OptText& expectedPackageVersion,
                                            const OptText& catalogPackageName, const OptText& catalogPackageVersion) {
    // Refusing blank expectations keeps two missing identities from matching. Otherwise the
    // comparison is exact, with no trimming or case folding, and a field absent from the catalog
    // never matches.
    if (isBlank(expectedPackageName) || isBlank(expectedPackageVersion)) return false;
    return expectedPackageName == catalogPackageName.value_or("") &&
           expectedPackageVersion == catalogPackageVersion.value_or("");
}
