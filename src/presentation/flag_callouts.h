#pragma once
// FlagCallouts: LUCKY! and SPECIAL x2 when the car takes the lucky and the special flag.

#include "engine/core/component.h"
#include "engine/core/find_cache.h"
#include "flow/flag_kinds.h"

namespace flagrunner {

class Card;

class FlagCallouts : public engine::Component {
  public:
    static constexpr float kSeconds = 1.4f;
    Card* lucky = nullptr;
    Card* special = nullptr;
    void update() override;

  private:
    int round_ = 0;
    bool hadLucky_ = false, hadSpecial_ = false;
    engine::FindCache luckyFlag_{kLuckyFlag.tag, engine::FindCache::By::Tag};
    engine::FindCache specialFlag_{kSpecialFlag.tag, engine::FindCache::By::Tag};
};

}  // namespace flagrunner
