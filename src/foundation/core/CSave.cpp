#include "foundation/core/CSave.h"

#include <charconv>

#include "engine/storage/PreferenceStore.h"
#include "foundation/core/Log.h"

namespace foundation {

namespace {
engine::PreferenceStore& store() { return engine::PreferenceStore::current(); }
}  // namespace

bool CSave::isExist(const std::string& key) { return store().exists(key); }
void CSave::SetInt(const std::string& key, int value) { store().setInt(key, value); }
void CSave::SetFloat(const std::string& key, float value) { store().setFloat(key, value); }
void CSave::SetString(const std::string& key, const std::string& value) { store().setText(key, value); }
void CSave::SetLong(const std::string& key, int64_t value) { store().setInt64(key, value); }
int CSave::GetInt(const std::string& key, int d) { return store().getInt(key, d); }
float CSave::GetFloat(const std::string& key, float d) { return store().getFloat(key, d); }
std::string CSave::GetString(const std::string& key, const std::string& d) { return store().getText(key, d); }
int64_t CSave::GetLong(const std::string& key, int64_t d) { return store().getInt64(key, d); }
bool CSave::GetBool(const std::string& key, bool d) { return store().exists(key) ? store().getInt(key, 0) != 0 : d; }
void CSave::DelData(const std::string& key) { store().remove(key); }
// Callers save what must outlive an abrupt end of the game, so the changes are on the device when this returns.
void CSave::save() { store().save(); }

std::string CSave::GetKeyByAccount(const std::string& key, const std::string& accountId) {
    return accountId.empty() ? key : key + "_" + accountId;
}

int64_t CSave::getModelChecksum(const std::string& table) {
    const std::string* text = store().findText("model_checksum" + table);
    if (!text || text->empty()) return 0;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size()) {
        // A damaged entry must not fail every later login: read it as no checksum, so the table comes again.
        Log::w("[CSave] damaged table checksum for", table, *text);
        return 0;
    }
    return v;
}

void CSave::setModelChecksum(const std::string& table, int64_t value) {
    store().setText("model_checksum" + table, std::to_string(value));
}

std::optional<std::string> CSave::getModelData(const std::string& table) {
    // Read without being kept: a table lives on as its records, and its text only in the store's file.
    std::string key = "model" + table;
    if (store().kindOf(key) != engine::PreferenceStore::Kind::Text) return std::nullopt;
    // No table is an empty text: the store gives one for a text it could not read or would not take.
    auto text = store().getText(key);
    if (text.empty()) return std::nullopt;
    return text;
}

void CSave::setModelData(const std::string& table, const std::string& data) { store().setText("model" + table, data); }

void CSave::deleteChecksum(const std::string& table) { store().remove("model_checksum" + table); }

}  // namespace foundation
