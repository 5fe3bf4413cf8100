/*
 * Compares a pattern and a path segment by segment, consuming both in step. The captured params
 * are views into the caller's path and last only as long as its characters do.
 */
#include "server/Router.h"

namespace roadside::server {

namespace {

// The next segment of `s` after its leading '/', and what follows it.
bool nextSegment(std::string_view& s, std::string_view& segment) {
    if (s.empty() || s.front() != '/') return false;
    s.remove_prefix(1);
    auto end = s.find('/');
    segment = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return true;
}

} // namespace

bool matchPath(std::string_view pattern, std::string_view path, PathParams& params) {
    params.clear();
    std::string_view want, got;
    while (nextSegment(pattern, want)) {
        if (!nextSegment(path, got)) return false;
        if (want.size() > 2 && want.front() == '{' && want.back() == '}') {
            if (got.empty()) return false;
            params.push_back(got);
        } else if (want != got) {
            return false;
        }
    }
    // Anything left is a segment too many: "/a" matches neither "/a/" nor "/a/b".
    return path.empty();
}

} // namespace roadside::server
