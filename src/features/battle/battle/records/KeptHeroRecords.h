#pragma once

namespace features {

/// While one lives, the records of the player's heroes (`HeroRecords::PlayerHero`, outside the islands' battles) are
/// kept: a hero whose bean, row, level, captain grade, kind and cell are as they were, with the player's data
/// standing still since (`foundation::PlayerDataVersion`), gets a copy of the record made last time instead of one
/// made again from every data set. A stage's next wave with an unchanged party makes its crew under one.
class KeptHeroRecords {
public:
    KeptHeroRecords();
    ~KeptHeroRecords();
    KeptHeroRecords(const KeptHeroRecords&) = delete;
    KeptHeroRecords& operator=(const KeptHeroRecords&) = delete;
    /// Every kept record let go: the next record of each hero is made again.
    static void forget();
};

}  // namespace features
