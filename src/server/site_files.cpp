/*
 * Serves the static files of one folder over HTTP. The constructor fixes the folder's real path;
 * for each request, find maps the URL path to a regular file beneath it, and serve picks a
 * compressed sibling the client accepts, sets the caching headers and streams the file. A false
 * result from serve means that no file was served, and the caller has to answer in another way.
 */
#include "server/site_files.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <regex>
#include <stdexcept>

namespace flagrunner::server {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

struct Type {
    const char* extension;
    const char* mime;
};
constexpr Type kTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".webmanifest", "application/manifest+json"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".css", "text/css; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".ogg", "audio/ogg"},
};

// Compares the end of the name, so "a.json" does not match ".js". An unlisted ending is sent as
// plain bytes.
const char* mimeOf(const std::string& name) {
    for (const Type& t : kTypes) {
        const std::string_view ext(t.extension);
        if (name.size() >= ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return t.mime;
    }
    return "application/octet-stream";
}

// Resolves symbolic links and "..", and gives nothing for a path that does not exist. The buffer
// comes from realpath and has to be freed.
std::optional<std::string> canonical(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// Splits the header at commas and compares each name without its spaces. For "gzip;q=0, br" it is
// false for gzip, whose weight of 0 is a refusal, and true for br; "gzip;q=0.5" still counts as
// accepted. A missing header accepts nothing.
bool accepts(const httplib::Request& req, const std::string& coding) {
    const std::string header = req.get_header_value("Accept-Encoding");
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find(',', at), header.size());
        std::string part = header.substr(at, end - at);
        at = end + 1;
        const std::size_t semicolon = part.find(';');
        std::string name = part.substr(0, semicolon);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        const bool refused = semicolon != std::string::npos &&
                             std::regex_search(part.substr(semicolon), std::regex("q=0(\\.0*)?$"));
        if (name == coding && !refused) return true;
    }
    return false;
}

}  // namespace

SiteFiles::SiteFiles(const std::string& folder) {
    const std::optional<std::string> root = canonical(folder);
    struct stat st {};
    if (!root || stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw std::runtime_error("no site folder " + folder);
    root_ = *root;
}

std::optional<std::string> SiteFiles::find(const std::string& path) const {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos)
        return std::nullopt;
    // Every part of the path: no dot at its start (no "..", no dotfiles), none empty.
    std::string relative = path.substr(1);
    // A path that ends in a slash means the index page there: "/" becomes "index.html", "/docs/"
    // becomes "docs/index.html".
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    for (std::size_t at = 0; at <= relative.size();) {
        const std::size_t end = std::min(relative.find('/', at), relative.size());
        if (end == at || relative[at] == '.') return std::nullopt;
        at = end + 1;
    }
    const std::optional<std::string> file = canonical(root_ + "/" + relative);
    // Links are resolved by now, so one that leads out of the folder fails here. The added slash
    // keeps "/srv/site2/a" from passing as part of "/srv/site".
    if (!file || file->compare(0, root_.size() + 1, root_ + "/") != 0) return std::nullopt;
    struct stat st {};
    if (stat(file->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return file;
}

bool SiteFiles::serve(const httplib::Request& req, httplib::Response& res) const {
    const std::optional<std::string> file = find(req.path);
    if (!file) return false;
    std::string body = *file;
    // Brotli is tried first and wins when both codings are accepted and present.
    for (const auto& [coding, extension] :
         std::array<std::pair<const char*, const char*>, 2>{{{"br", ".br"}, {"gzip", ".gz"}}}) {
        if (!accepts(req, coding)) continue;
        const std::optional<std::string> packed = find(file->substr(root_.size()) + extension);
        // The resolved name must be the file's own name plus the extension, so a sibling that
        // links elsewhere is not used.
        if (packed && *packed == *file + extension) {
            body = *packed;
            res.set_header("Content-Encoding", coding);
            break;
        }
    }
    const int fd = open(body.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    // Size and type are taken from the open descriptor, so they describe the very file that is
    // streamed even if the name has changed hands since find.
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) close(fd);
        return false;
    }
    // Matches a name like "app.0123456789ab.js", which may be cached for a year (31536000
    // seconds); other names are revalidated each time. The test uses the uncompressed name, as an
    // added ".gz" would not match.
    static const std::regex hashed(R"(\.[0-9a-f]{12}\.[a-z]+$)");
    res.set_header("Cache-Control", std::regex_search(*file, hashed)
                                        ? "public, max-age=31536000, immutable"
                                        : "no-cache");
    res.set_header("Vary", "Accept-Encoding");
    // Streamed from the file a chunk at a time: a request holds no more of it than that.
    const auto shared = std::make_shared<int>(fd);
    // The type also comes from the uncompressed name. Both callbacks share the descriptor, and the
    // second closes it when the response is done, so it must stay open after serve returns.
    res.set_content_provider(
        static_cast<std::size_t>(st.st_size), mimeOf(*file),
        [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            char chunk[kChunkBytes];
            // pread takes its position from the offset and moves no file position. A read error or
            // an early end of file returns false, which stops the transfer.
            const ssize_t n =
                pread(*shared, chunk, std::min(length, sizeof chunk), static_cast<off_t>(offset));
            return n > 0 && sink.write(chunk, static_cast<std::size_t>(n));
        },
        [shared](bool) { close(*shared); });
    return true;
}

}  // namespace flagrunner::server
