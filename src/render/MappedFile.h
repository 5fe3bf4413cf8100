#pragma once
// A whole file in a read-only private mapping, paged in now (tens of
// megabytes are ready in a few milliseconds), or read into memory where
// files cannot be mapped. The pointer keeps the mapping alive. How a file
// is mapped is the build's choice of back end: MappedFilePosix.cpp (mmap)
// or MappedFileCopy.cpp (a copy in memory, the web's).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace roadside::render {

// "" or what is wrong; `length` is the file's size, `mapped` whether it
// is a mapping (else a copy in memory).
std::string mapFile(const std::string& path, std::shared_ptr<const std::uint8_t>& bytes, std::size_t& length,
                    bool* mapped = nullptr);
// Gives the whole pages of [at, at + length) of a mapping back to the
// system: they leave the process's memory, and read again from the file
// should they be touched. Only for bytes of a mapFile mapping; nothing
// where files are not mapped.
void dropPages(const std::uint8_t* at, std::size_t length);

// The whole file copied into memory (what mapFile gives where it cannot
// map); "" or what is wrong.
std::string copyFile(const std::string& path, std::shared_ptr<const std::uint8_t>& bytes,
                     std::size_t& length);

} // namespace roadside::render
