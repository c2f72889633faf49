#pragma once
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/text/Label.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Slider.h"
#include "features/social/guild/data/GuildBeans.h"

namespace features {

/// What several guild screens draw alike.
class GuildScreenUtil {
public:
    /// The guild's experience within its level: full with the top-level text at the highest level.
    static void BuildExp(engine::Gauge& slider, engine::Label& text, const Guild& guild);
    /// A player's text (a guild's name, intro or notice, a member's name) shown as typed, never read as markup.
    static std::string Plain(const std::string& text);
    /// The same for a text of one line (a guild's or a member's name): kept on one line and cut when too long.
    static std::string Name(const std::string& text);
    /// The guild's notice as its one-line banner shows it: on one line, cut past the characters its editor takes.
    static std::string Notice(const std::string& text);
    /// As many characters as the notice's editor takes.
    static constexpr size_t kNoticeChars = 40;
    /// The grey hint an empty input shows: the text on one line, cut past the characters the input takes.
    static void SetPlaceholder(engine::InputField& input, const std::string& text);
    /// A view of a row found by its path of child names ("Frame/Text"); an empty handle, with a warning naming
    /// the row's class, when the row has no such view.
    template <class T>
    static engine::Handle<T> ViewAt(engine::GameObject& row, const char* path, const char* rowName) {
        auto* obj = row.find(path);
        auto* view = obj ? obj->getComponent<T>() : nullptr;
        if (!view) {
            WarnMissing(rowName, path);
            return {};
        }
        return view->template handle<T>();
    }

private:
    static void WarnMissing(const char* rowName, const char* path);
};

}  // namespace features
