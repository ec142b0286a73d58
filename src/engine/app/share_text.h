#pragma once
// Hands a text to the platform's way of sharing: the browser's share sheet where it has one,
// else the clipboard (the desktop's, or the browser's).

#include <string>

namespace engine {

enum class ShareWay { Shared, Copied, Failed };

ShareWay shareText(const std::string& title, const std::string& text);

}  // namespace engine
