#pragma once
#include "engine/json/Json.h"

namespace features {

/// The mailbox of the player. What is built so far is the new-mail flag that replies raise with "mail_is_exist".
class MailDataSet {
public:
    /// "mail_is_exist" true raises the flag; whenever the key is present, `MailChangeNew` is published.
    static void SetExistNewMail(const engine::Json& reply);
    static bool isExistNewMail() { return _isExistNewMail; }
    static void clear() { _isExistNewMail = false; }

private:
    static inline bool _isExistNewMail = false;
};

}  // namespace features
