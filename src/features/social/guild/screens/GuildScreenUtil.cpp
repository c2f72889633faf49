/*
 * Holds the drawing and text helpers of the guild screens: the experience bar, the escaping of
 * text typed by players, the hint of an input and the warning for a view that ViewAt can't find.
 */
#include "features/social/guild/screens/GuildScreenUtil.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Markup.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::ZUtil;

void GuildScreenUtil::BuildExp(engine::Gauge& slider, engine::Label& text, const Guild& guild) {
    slider.setRange(0, 1);
    // A negative threshold marks the highest level and must be caught before the subtractions
    // below.
    if (guild.next_exp < 0) {
        slider.setValue(1);
        text.setText(foundation::Locale::get("SERVER_current_max_level"));
        return;
    }
    // All three are running totals: exp 250 between 200 and 300 gives 50 of 100, half a bar.
    int have = guild.exp - guild.prev_exp, need = guild.next_exp - guild.prev_exp;
    // A level row whose next threshold is not above the previous one would divide by zero: such a bar shows full.
    slider.setValue(need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f);
    text.setText(ZUtil::commaNotation(have) + "/" + ZUtil::commaNotation(need));
}

std::string GuildScreenUtil::Plain(const std::string& text) { return engine::markup::escape(text); }

std::string GuildScreenUtil::Name(const std::string& text) { return engine::markup::escapeLine(text); }

std::string GuildScreenUtil::Notice(const std::string& text) { return engine::markup::escapeLine(text, kNoticeChars); }

void GuildScreenUtil::SetPlaceholder(engine::InputField& input, const std::string& text) {
    // Without a child of that name, or without a label on it, nothing is changed.
    if (auto* hint = input.gameObject().findDeep("Placeholder", true))
        if (auto* label = hint->getComponent<engine::Label>())
            label->setText(engine::markup::escapeLine(
                text, input.characterLimit > 0 ? static_cast<size_t>(input.characterLimit) : kNoticeChars));
}

void GuildScreenUtil::WarnMissing(const char* rowName, const char* path) {
    foundation::Log::w(std::string("[") + rowName + "] " + path + " is missing");
}

}  // namespace features
