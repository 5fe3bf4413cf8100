#pragma once
// Makes a file readable and writable by its owner only (0600): the
// game-services store holds the player's sign-in token. SQLite gives its
// -wal and -shm files the database's permissions. Errors are ignored: a
// file that cannot be changed stays as it was.
#include <string>

namespace roadside {

void makePrivate(const std::string& path);

} // namespace roadside
