#pragma once
// FindCache: what World::find or World::findWithTag answers for one name or tag, worked out again
// only when the world's objects have changed (one made, destroyed, activated, deactivated or
// moved to another parent). Names and tags are given as an object is made, before anyone looks,
// so the answer it keeps is the one a fresh find would give.

#include <cstdint>
#include <string>

#include "engine/core/world.h"

namespace engine {

class FindCache {
  public:
    enum class By { Name, Tag };

    explicit FindCache(std::string key = {}, By by = By::Name) : key_(std::move(key)), by_(by) {}

    // The first active object of the key, as World::find / findWithTag would answer now.
    GameObject* get(const World& world) {
        if (!valid_ || version_ != world.hierarchyVersion()) {
            found_ = by_ == By::Name ? world.find(key_) : world.findWithTag(key_);
            version_ = world.hierarchyVersion();
            valid_ = true;
        }
        return found_;
    }
    const std::string& key() const { return key_; }
    void setKey(const std::string& key) {
        if (key == key_) return;
        key_ = key;
        valid_ = false;
    }

  private:
    std::string key_;
    By by_;
    std::uint64_t version_ = 0;
    bool valid_ = false;
    GameObject* found_ = nullptr;
};

}  // namespace engine
