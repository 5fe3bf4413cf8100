/*
 * Hands out a file's bytes under a shared pointer that frees them with its last copy, trying mmap
 * first and stdio where no mapping comes about, and lets a caller release the pages of a mapping
 * it has finished with.
 */
#include "render/MappedFile.h"

#include <cstdio>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define ROADSIDE_MAP_FILES 1
#endif

namespace roadside::render {

std::string mapFile(const std::string& path, std::shared_ptr<const std::uint8_t>& bytes, std::size_t& length,
                    bool* mapped) {
    if (mapped) *mapped = false;
#ifdef ROADSIDE_MAP_FILES
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path + ": cannot open";
    struct stat st {};
    void* at = MAP_FAILED;
    std::size_t size = 0;
    // mmap refuses a length of zero, so an empty file leaves `at` as MAP_FAILED and takes the
    // stdio path, which yields length 0.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        size = static_cast<std::size_t>(st.st_size);
        at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    ::close(fd);
    if (at != MAP_FAILED) {
        // munmap needs the length again, so the deleter carries it.
        bytes = std::shared_ptr<const std::uint8_t>(
            static_cast<const std::uint8_t*>(at),
            [size](const std::uint8_t* p) { ::munmap(const_cast<std::uint8_t*>(p), size); });
        length = size;
        if (mapped) *mapped = true;
        return "";
    }
#endif
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return path + ": cannot open";
    auto data = std::make_shared<std::vector<std::uint8_t>>();
    std::uint8_t chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0;)
        data->insert(data->end(), chunk, chunk + n);
    if (std::ferror(f.get())) return path + ": cannot read";
    length = data->size();
    bytes = std::shared_ptr<const std::uint8_t>(data, data->data());
    return "";
}

void dropPages(const std::uint8_t* at, std::size_t length) {
#ifdef ROADSIDE_MAP_FILES
    auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Rounds inwards, since madvise wants an aligned start and a page shared with neighbouring
    // bytes must stay: with 4096-byte pages, at 4100 and length 10000 give 8192 and 12288, one
    // page.
    auto first = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    auto end = (reinterpret_cast<std::uintptr_t>(at) + length) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
    (void)at;
    (void)length;
#endif
}

} // namespace roadside::render
