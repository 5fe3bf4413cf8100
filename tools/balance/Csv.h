#pragma once
// The CSV files of a run: NAME-SEED.csv (a header, then one row per second)
// and NAME-SEED-events.csv (time_s,kind,what,group,price).
#include "balance/Record.h"

#include <filesystem>
#include <string>

namespace roadside::balance {

std::string rowsCsv(const RunRecord& run);
std::string eventsCsv(const RunRecord& run);

std::filesystem::path rowsPath(const std::filesystem::path& dir, const RunRecord& run);
std::filesystem::path eventsPath(const std::filesystem::path& dir, const RunRecord& run);

// Writes both files; returns "" or what went wrong.
std::string writeCsv(const std::filesystem::path& dir, const RunRecord& run);
// Writes text to a file; returns "" or what went wrong.
std::string writeFile(const std::filesystem::path& path, const std::string& text);

} // namespace roadside::balance
