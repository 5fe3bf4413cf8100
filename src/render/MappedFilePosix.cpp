// Files mapped with mmap (POSIX systems); a file that cannot be mapped (an
// empty one) is copied into memory instead.
#include "render/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace roadside::render {

std::string mapFile(const std::string& path, std::shared_ptr<const std::uint8_t>& bytes, std::size_t& length,
                    bool* mapped) {
    if (mapped) *mapped = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path + ": cannot open";
    struct stat st {};
    void* at = MAP_FAILED;
    std::size_t size = 0;
    // mmap refuses a length of 0, so an empty file, like a failed fstat, leaves `at` at MAP_FAILED
    // and takes the copy below.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        size = static_cast<std::size_t>(st.st_size);
        at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    ::close(fd);
    // The mapping stays valid after its descriptor is closed; copyFile opens the path again
    // itself.
    if (at == MAP_FAILED) return copyFile(path, bytes, length);
    // munmap needs the length too, so the deleter carries it.
    bytes = std::shared_ptr<const std::uint8_t>(
        static_cast<const std::uint8_t*>(at),
        [size](const std::uint8_t* p) { ::munmap(const_cast<std::uint8_t*>(p), size); });
    length = size;
    if (mapped) *mapped = true;
    return "";
}

void dropPages(const std::uint8_t* at, std::size_t length) {
    auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // Start rounds up and end rounds down, so pages shared with neighbouring bytes stay. With
    // 4096-byte pages, 10000 bytes from address 8292 give 12288 to 16384, one page; a range
    // holding no whole page drops nothing.
    auto first = (reinterpret_cast<std::uintptr_t>(at) + page - 1) / page * page;
    auto end = (reinterpret_cast<std::uintptr_t>(at) + length) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

} // namespace roadside::render
