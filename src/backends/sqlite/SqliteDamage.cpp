// What a SqliteStore does with damage: a file it cannot read goes aside
// whole; damaged values are told once, the file as it was is copied first,
// and their rows leave it.
#include "backends/sqlite/SqliteStore.h"

#include "backends/sqlite/StoreFiles.h"
#include "backends/sqlite/StoreFormat.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace roadside {

namespace fs = std::filesystem;
using namespace storefiles;

namespace {

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

} // namespace

std::string SqliteStore::setAside(std::string& why) {
    if (!exists(path_)) return {};
    std::string aside = freeAsideName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        why += "; it could not be moved aside: " + ec.message();
        return {};
    }
    // The journal files belong to the old file: keep them beside it, so the
    // fresh store does not pick them up.
    for (const char* suffix : {"-wal", "-shm"})
        if (exists(path_ + suffix)) fs::rename(path_ + suffix, aside + suffix, ec);
    return aside;
}

std::string SqliteStore::keepCopy(std::string& why) {
    // Folds the log into the file first, so the copy is one whole file.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    std::string aside = freeAsideName(path_);
    std::error_code ec;
    fs::copy_file(path_, aside, ec);
    if (!ec && hasContent(path_ + "-wal")) fs::copy_file(path_ + "-wal", aside + "-wal", ec);
    if (ec) {
        why = ec.message();
        for (const char* suffix : {"", "-wal"})
            fs::remove(aside + suffix, ec);
        return {};
    }
    for (const char* suffix : {"", "-wal"})
        if (exists(aside + suffix))
            fs::permissions(aside + suffix, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::replace, ec);
    return aside;
}

void SqliteStore::handleDamage() {
    if (!anyDamaged()) return;
    auto found = takeDamaged();
    if (mode_ == Mode::Unsaved) return;
    std::vector<std::string> names, keys;
    for (auto& [key, what] : found) {
        names.push_back(what.empty() ? "the saved value \"" + key + "\"" : what);
        keys.push_back(key);
    }
    const std::string head =
        (holds_ == storeformat::kSavedGame ? "Part of your saved game was damaged: "
                                           : "Part of the " + holds_ + " was damaged: ") +
        joinNames(names) + ". " +
        (names.size() == 1 ? "It is back to its starting value" : "They are back to their starting values") +
        "; the rest was loaded. ";
    // Read as missing from now on, so each is told once.
    for (auto& key : keys)
        values().forget(key);
    if (mode_ == Mode::ReadOnly) {
        tell(head + "The file is untouched.");
        return;
    }
    std::string why;
    std::string copy = committedSinceCopy_ ? keepCopy(why) : asidePath_;
    if (copy.empty()) {
        // Nothing is dropped from a file that could not be kept.
        tell(head + "A copy of the file as it was could not be kept (" + why + ").");
        return;
    }
    asidePath_ = copy;
    committedSinceCopy_ = false;
    tell(head + "The file as it was is kept as " + copy + ".");
    // The damaged rows leave the file now that it is kept, so the next start
    // finds nothing to report; the game writes their new values.
    drop_.insert(drop_.end(), keys.begin(), keys.end());
    if (writePending() == SQLITE_DONE) {
        rowsWritten_ += static_cast<long long>(values().pending().size());
        values().markCommitted();
        drop_.clear();
        committedSinceCopy_ = true;
    }
}

} // namespace roadside
