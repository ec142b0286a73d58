#pragma once
// The browser build's files, served from one folder: only regular files inside it, never a
// dotfile or anything under a dot folder, never through a symlink that leads out of it. A
// precompressed copy (name.br, name.gz) goes to a browser that accepts it; names with a content
// hash in them are cached for good, the rest revalidated.

#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace flagrunner::server {

class SiteFiles {
  public:
    // Throws std::runtime_error when `folder` is not a folder.
    explicit SiteFiles(const std::string& folder);
    // The file a request path names, if it may be served (the folder's index.html for "/").
    std::optional<std::string> find(const std::string& path) const;
    // False when the path names nothing to serve.
    bool serve(const httplib::Request& req, httplib::Response& res) const;

  private:
    std::string root_;  // canonical, without a trailing slash
};

}  // namespace flagrunner::server
