#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace foundation {

/// The game's local store on the device: typed values by key, keys made specific to an account, and the cache of the
/// static tables. A key is read with the type it was written with; a boolean is the int 1 or 0.
class CSave {
public:
    static bool isExist(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetLong(const std::string& key, int64_t value);
    static void SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }
    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void DelData(const std::string& key);

    /// key + "_" + account, or the key itself for an empty account.
    static std::string GetKeyByAccount(const std::string& key, const std::string& accountId);
    static bool isExistByAccount(const std::string& key, const std::string& a) {
        return isExist(GetKeyByAccount(key, a));
    }
    static int GetIntByAccount(const std::string& key, const std::string& a, int d) {
        return GetInt(GetKeyByAccount(key, a), d);
    }
    static void SetIntByAccount(const std::string& key, const std::string& a, int v) {
        SetInt(GetKeyByAccount(key, a), v);
    }
    static int64_t GetLongByAccount(const std::string& key, const std::string& a, int64_t d) {
        return GetLong(GetKeyByAccount(key, a), d);
    }
    static void SetLongByAccount(const std::string& key, const std::string& a, int64_t v) {
        SetLong(GetKeyByAccount(key, a), v);
    }
    static bool GetBoolByAccount(const std::string& key, const std::string& a, bool d) {
        return GetBool(GetKeyByAccount(key, a), d);
    }
    static void SetBoolByAccount(const std::string& key, const std::string& a, bool v) {
        SetBool(GetKeyByAccount(key, a), v);
    }
    static std::string GetStringByAccount(const std::string& key, const std::string& a, const std::string& d) {
        return GetString(GetKeyByAccount(key, a), d);
    }
    static void SetStringByAccount(const std::string& key, const std::string& a, const std::string& v) {
        SetString(GetKeyByAccount(key, a), v);
    }
    static void DelDataByAccount(const std::string& key, const std::string& a) { DelData(GetKeyByAccount(key, a)); }

    /// Writes pending changes to the device now.
    static void save();

    /// The cached checksum of a table; 0 when missing, empty or damaged (a damaged one is logged, and the table is
    /// simply downloaded again).
    static int64_t getModelChecksum(const std::string& table);
    static void setModelChecksum(const std::string& table, int64_t value);
    static std::optional<std::string> getModelData(const std::string& table);
    static void setModelData(const std::string& table, const std::string& data);
    /// Forgets the checksum only: the cached table is no longer trusted.
    static void deleteChecksum(const std::string& table);
};

}  // namespace foundation
