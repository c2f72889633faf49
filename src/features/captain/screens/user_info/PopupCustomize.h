#pragma once
#include <functional>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainTables.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class CaptainView;

/// An entry of the customisation: a colour, a hair style or an eye style, owned or to be tried on, with its new mark.
/// The three kinds differ only in their row and their thumbnail.
class SlotCaptainCustomBase : public CustomSlotInterface {
public:
    VIEW(engine::Image, _thumbImage);
    VIEW(engine::GameObject, _selectObj);
    VIEW(UITypeSetting, _lockType);
    VIEW(engine::GameObject, _redDotObj);
    VIEW(engine::Button, _thisBtn);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickThisBtn();
    bool isHave() const { return _isHave; }
    bool isSelect() const { return _isSelect; }

protected:
    virtual void ReadRow(const UIParam& param) = 0;
    virtual void BuildThumb() = 0;
    virtual bool RedDotView() const = 0;
    virtual void SetBrowsed() = 0;
    void BuildSlot();
    void BuildRedDot();
    bool _isHave = false, _isSelect = false;
    std::function<void(int)> _click;
};

class SlotCaptainCustomColor : public SlotCaptainCustomBase {
    COMPONENT(SlotCaptainCustomColor)
public:
    using ClickAction = std::function<void(int, engine::Ref<CaptainColorModel>)>;
    static UIParam MakeParam(engine::Ref<CaptainColorModel> row, bool isSelect, bool isHave, ClickAction clickCb);
    const engine::Ref<CaptainColorModel>& row() const { return _row; }

private:
    void ReadRow(const UIParam& param) override;
    void BuildThumb() override;
    bool RedDotView() const override;
    void SetBrowsed() override;
    engine::Ref<CaptainColorModel> _row;
};

class SlotCaptainCustomHair : public SlotCaptainCustomBase {
    COMPONENT(SlotCaptainCustomHair)
public:
    using ClickAction = std::function<void(int, engine::Ref<CaptainStyleHairModel>)>;
    static UIParam MakeParam(engine::Ref<CaptainStyleHairModel> row, bool isSelect, bool isHave, ClickAction clickCb);
    const engine::Ref<CaptainStyleHairModel>& row() const { return _row; }

private:
    void ReadRow(const UIParam& param) override;
    void BuildThumb() override;
    bool RedDotView() const override;
    void SetBrowsed() override;
    engine::Ref<CaptainStyleHairModel> _row;
};

class SlotCaptainCustomEye : public SlotCaptainCustomBase {
    COMPONENT(SlotCaptainCustomEye)
public:
    using ClickAction = std::function<void(int, engine::Ref<CaptainStyleEyeModel>)>;
    static UIParam MakeParam(engine::Ref<CaptainStyleEyeModel> row, bool isSelect, bool isHave, ClickAction clickCb);
    const engine::Ref<CaptainStyleEyeModel>& row() const { return _row; }

private:
    void ReadRow(const UIParam& param) override;
    void BuildThumb() override;
    bool RedDotView() const override;
    void SetBrowsed() override;
    engine::Ref<CaptainStyleEyeModel> _row;
};

/// The captain's look: gender, hair style and colour, eye style and colour, each shown on the figure at once and
/// confirmed together. Edits go to a copy; what the player does not own can be tried on but not confirmed. In the
/// opening's creation it offers only what is owned, cannot be left, and keeps the look on the client until the
/// name is sent with it.
class PopupCustomize : public UIBase {
    COMPONENT(PopupCustomize)
public:
    VIEW(engine::SkeletonGraphic, captainSD);
    VIEW(engine::Button, closeBtn);
    VIEW(engine::Button, confirmBtn);
    VIEW(engine::Button, randomBtn);
    VIEW(engine::Button, dimBtn);
    VIEW(engine::Toggle, maleToggle);
    VIEW(engine::Toggle, femaleToggle);
    VIEW(engine::GameObject, _maleReddotObj);
    VIEW(engine::GameObject, _femaleReddotObj);
    VIEW(engine::GameObject, maleHairListObj);
    VIEW(engine::GameObject, femaleHairListObj);
    VIEW(engine::GameObject, maleEyeListObj);
    VIEW(engine::GameObject, femaleEyeListObj);
    VIEW(engine::GameObject, maleHairPos);
    VIEW(engine::GameObject, femaleHairPos);
    VIEW(engine::RecyclingList, _hairColorScroll);
    VIEW(engine::RecyclingList, _eyeColorScroll);
    VIEW(engine::RecyclingList, _maleHairScroll);
    VIEW(engine::RecyclingList, _femaleHairScroll);
    VIEW(engine::RecyclingList, _maleEyeScroll);
    VIEW(engine::RecyclingList, _femaleEyeScroll);
    VIEW(SlotCaptainCustomHair, _hairTempSlot);
    VIEW(SlotCaptainCustomEye, _eyeTempSlot);

    static ParamRef makeParam(bool isTutorial);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;

    void onClickConfirm();
    void onClickRandom();
    void onClickClose();
    void onClickMale(bool isOn);
    void onClickFemale(bool isOn);
    void onClickReset();
    void onClickHairColor(int index, engine::Ref<CaptainColorModel> row);
    void onClickEyeColor(int index, engine::Ref<CaptainColorModel> row);
    void onClickHairStyle(int index, engine::Ref<CaptainStyleHairModel> row);
    void onClickEyeStyle(int index, engine::Ref<CaptainStyleEyeModel> row);
    void BuildRedDot();

    const engine::Ref<CaptainView>& editCopy() const { return captainView; }
    bool tutorial() const { return isTutorial; }

    std::vector<int> validRandomEyeList, validRandomHairList, validRandomEyeColorList, validRandomHairColorList;

private:
    void buildMain();
    void newEditCopy();
    void buildColorScroll(bool refresh);
    void buildHairScroll(bool refresh);
    void buildEyeScroll(bool refresh);
    void changeCustom();
    void reloadPreview();
    void afterTutorialConfirm();
    void afterConfirm();
    bool male() const;

    engine::Ref<CaptainView> captainView;
    bool isTutorial = false;
    std::vector<UIParam> _hairColors, _eyeColors, _hairs, _eyes;
    /// Each gender's style lists keep ten hair and six eye entries ready from the popup's creation.
    PooledSlots<SlotCaptainCustomHair> _maleHairSlots, _femaleHairSlots;
    PooledSlots<SlotCaptainCustomEye> _maleEyeSlots, _femaleEyeSlots;
};

}  // namespace features
