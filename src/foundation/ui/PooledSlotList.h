#pragma once
#include <vector>

#include "engine/widgets/RecyclingList.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIParam.h"

/// The rows of a recycling list from a pool of slots made ahead (`ParamSlotSource`), held as a member of its screen:
/// the rows are given as parameters, and the list adds each row's place as "idx".
template <class T>
class PooledSlotList : public ParamSlotSource<T> {
public:
    void Create(engine::RecyclingList& list, T& templateSlot, int madeAhead) {
        this->InitSlots(list, templateSlot, madeAhead);
    }
    /// Shows the rows from the top, or with row `startRow` first.
    void Build(std::vector<ParamRef> rows, int startRow = 0) {
        Take(std::move(rows));
        if (auto* l = this->_list.tryGet()) l->build(static_cast<int>(this->_params.size()), startRow);
    }
    /// Fills the rows in view again with new parameters, keeping the position.
    void Refresh(std::vector<ParamRef> rows) {
        Take(std::move(rows));
        if (auto* l = this->_list.tryGet()) l->refresh(static_cast<int>(this->_params.size()));
    }
    void Select(int index) {
        if (auto* l = this->_list.tryGet()) l->select(index);
    }
    const std::vector<ParamRef>& rows() const { return this->_params; }
    void selectSlot(engine::GameObject& slot, bool selected) override {
        if (auto* s = slot.template getComponent<T>()) s->BuildIsSelect(selected);
    }

private:
    void Take(std::vector<ParamRef> rows) {
        this->_params = std::move(rows);
        for (size_t i = 0; i < this->_params.size(); ++i) this->_params[i]->set("idx", static_cast<int>(i));
    }
};
