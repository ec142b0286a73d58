#pragma once
// DataFolder: where the app keeps what it saves (preferences, screenshots), as a service.
// `path` has no trailing slash, so a file in it is path + "/name".

#include <string>

namespace engine {

struct DataFolder {
    std::string path;
};

}  // namespace engine
