#pragma once
// Serves the built web game from one folder, same origin as the API. Only
// regular files inside the folder are served: a path with "..", a hidden
// name or a symlink that leads outside is not found. Files are read once and
// kept (with their gzip form) until they change on disk. A file's Brotli
// form, made by the build beside it as NAME.br (as slow to make as it is
// small), is sent instead to clients that accept br, while it is at least as
// new as the file.
#include "server/Http.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace roadside::server {

class SiteFiles {
  public:
    // Throws std::runtime_error when `root` is not a folder.
    explicit SiteFiles(const std::filesystem::path& root);
    Reply serve(const Request& request);

    // The file under the root that a URL path names, or nullopt when it
    // names nothing that may be served.
    std::optional<std::filesystem::path> resolve(std::string_view urlPath) const;

  private:
    struct File {
        std::filesystem::file_time_type mtime;
        std::filesystem::file_time_type brMtime; // of NAME.br, min() when there is none
        std::uintmax_t size = 0;
        std::string body;
        std::optional<std::string> gzipped;
        std::optional<std::string> brotli;
        std::string etag;
        std::string type;
    };
    std::shared_ptr<const File> load(const std::filesystem::path& file);

    std::filesystem::path root_; // canonical
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const File>> files_;
};

} // namespace roadside::server
