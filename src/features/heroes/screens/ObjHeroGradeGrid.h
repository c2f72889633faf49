#pragma once
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

#include "features/home/screens/ObjSoul.h"

namespace features {

class Hero;
class PlayerCaptain;

/// A hero's rank: a row of stars, or once it has awakened, only its awakening marks.
class ObjHeroGradeGrid : public engine::Component {
    COMPONENT(ObjHeroGradeGrid)
public:
    VIEW(engine::GameObject, _normalGradeObj);
    VIEW_LIST(engine::GameObject, _normalGradeObjList);
    VIEW(engine::GameObject, _awakenGradeObj);
    VIEW_LIST(engine::GameObject, _awakenGradeObjList);

    int grade = 0;
    int awaken = 0;

    void BuildGrade(int grade, int awaken);
    void Build(const Hero& hero);
    void Build(const PlayerCaptain& captain);
};

/// One soul an awakening asks for: an empty socket in the attribute it needs, or the chosen hero's soul, with its
/// counter red while the player has too few.
class ObjAwakenSoul : public engine::Component {
    COMPONENT(ObjAwakenSoul)
public:
    VIEW(::ObjSoul, _objSoul);
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW_OPTIONAL(engine::Label, _enumValueText);
    /// The attribute's icon in an empty socket.
    VIEW(engine::Image, _attributeImage);

    static ParamRef MakeParam(bool isEmpty, int heroId, bool isLack);
    void BuildInfo(const ParamRef& param);
    bool isEmpty() const { return _isEmpty; }
    int heroId() const { return _heroId; }
    bool isLack() const { return _isLack; }

private:
    bool _isEmpty = true;
    int _heroId = 0;
    bool _isLack = false;
};

/// Sits on the animated stars of the collection's star-up result and hands the animation's sound cues to the popup
/// that shows it. Without a popup it does nothing.
class PromoteStarAnimationReceiver : public engine::Component {
    COMPONENT(PromoteStarAnimationReceiver)
public:
    /// What the result popup does with the cues: both play the clip as a sound effect.
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void PlayGradeGridSequential(const std::string& clip) = 0;
        virtual void PlaySoundEffect(const std::string& clip) = 0;
    };

    /// Run by the popup when it opens; the popup is the owner.
    void Init(Owner* owner) { _owner = owner; }
    /// The animation's cues, by name, with their sound clip.
    bool onMessage(std::string_view message, const std::string& argument) override {
        if (message == "PlayGradeGridSequential")
            PlayGradeGridSequential(argument);
        else if (message == "PlaySoundEffect")
            PlaySoundEffect(argument);
        else
            return false;
        return true;
    }
    void PlayGradeGridSequential(const std::string& clip) {
        if (_owner) _owner->PlayGradeGridSequential(clip);
    }
    void PlaySoundEffect(const std::string& clip) {
        if (_owner) _owner->PlaySoundEffect(clip);
    }

private:
    Owner* _owner = nullptr;
};

}  // namespace features
