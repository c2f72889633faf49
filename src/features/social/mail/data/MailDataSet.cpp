#include "features/social/mail/data/MailDataSet.h"

#include "foundation/core/MM.h"

namespace features {

void MailDataSet::SetExistNewMail(const engine::Json& reply) {
    if (!reply.isObject() || !reply.contains("mail_is_exist")) return;
    engine::Json flag = reply["mail_is_exist"];
    if (flag.isBool() && flag.asBool()) _isExistNewMail = true;
    foundation::MM::pub(foundation::MMKey::MailChangeNew);
}

}  // namespace features
