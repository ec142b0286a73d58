#pragma once
// DataFolder: where the app keeps what it saves (preferences, screenshots), as a service.
// `path` has no trailing slash, so a file in it is path + "/name".

#include <functional>
#include <string>

namespace engine {

struct DataFolder {
    std::string path;
    // To be called after writing there: the browser keeps the folder in IndexedDB and writes it
    // back then. Empty on the desktop, where a written file is already kept.
    std::function<void()> changed;
};

}  // namespace engine
