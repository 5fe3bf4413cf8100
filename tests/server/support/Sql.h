#pragma once
// Direct access to a test's database, beside the server: to build a
// database as an older server left it, and to look at what is stored.
#include <optional>
#include <string>

namespace roadside::test {

// `database` is a SQLite file or a PostgreSQL URI, as given to the server.
// Runs one or more statements; "" on success, else the database's error.
std::string execSql(const std::string& database, const std::string& sql);
// The first column of the first row of `sql`; nullopt without a row or on an error.
std::optional<std::string> querySql(const std::string& database, const std::string& sql);

} // namespace roadside::test
