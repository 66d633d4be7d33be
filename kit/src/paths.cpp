// Game paths to files on disk: `\` or `/` separators (a Shift-JIS trail byte 0x5C is not one), any
// letter case, Shift-JIS names, all relative to the game folder; and the folder and file services
// of the save, settings, replay and screenshot code.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "kit/file.h"
#include "kit/sjis.h"
#include "kit/system.h"
#include "kit_internal.h"

namespace kit {
namespace {

std::mutex path_mutex;
std::map<std::string, std::vector<std::string>> folder_listings;  // disk folder -> entry names

bool AsciiEqualFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

const std::vector<std::string>& Listing(const std::string& folder) {
    auto it = folder_listings.find(folder);
    if (it != folder_listings.end()) return it->second;
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            names.emplace_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return folder_listings.emplace(folder, std::move(names)).first->second;
}

}  // namespace

void ForgetFolderListings() {
    std::lock_guard<std::mutex> lock(path_mutex);
    folder_listings.clear();
}

// Splits a game path into its components; false for an absolute path, a drive letter or a ".."
// above the game folder.
bool SplitGamePath(const char* path, std::vector<std::string>* parts) {
    parts->clear();
    if (!path) return false;
    std::size_t len = std::strlen(path);
    if (len > 0 && (path[0] == '\\' || path[0] == '/')) return false;
    if (len >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) return false;
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (parts->empty()) return false;
            parts->pop_back();
        } else {
            parts->push_back(part);
        }
        part.clear();
        return true;
    };
    for (std::size_t i = 0; i < len;) {
        std::size_t n = KitSjisCharBytes(path, i, len);
        if (n == 1 && (path[i] == '\\' || path[i] == '/')) {
            if (!flush()) return false;
        } else {
            part.append(path + i, n);
        }
        i += n;
    }
    return flush();
}

}  // namespace kit

int KitMapPath(const char* game_path, std::string* disk_path) {
    using namespace kit;
    KitProcessInit();
    std::vector<std::string> parts;
    if (!SplitGamePath(game_path, &parts)) return -1;
    std::string path = core().game_folder;
    std::lock_guard<std::mutex> lock(path_mutex);
    bool exists = true;
    for (const std::string& sjis_part : parts) {
        std::string name = SjisToUtf8(sjis_part.c_str(), sjis_part.size());
        if (exists) {
            const std::vector<std::string>& names = Listing(path);
            if (!std::binary_search(names.begin(), names.end(), name)) {
                // Listing is sorted, so the first folded match is the byte-wise smallest.
                auto match = std::find_if(names.begin(), names.end(),
                                          [&](const std::string& n) { return AsciiEqualFolded(n, name); });
                if (match != names.end()) name = *match;
                else exists = false;  // keeps its spelling, so new files are created as written
            }
        }
        path += '/';
        path += name;
    }
    if (disk_path) *disk_path = path;
    return 0;
}

std::FILE* KitFOpen(const char* path, const char* mode) {
    std::string disk;
    if (KitMapPath(path, &disk) != 0 || !mode) return nullptr;
    std::FILE* f = std::fopen(disk.c_str(), mode);
    if (f && std::strpbrk(mode, "wa+")) kit::ForgetFolderListings();
    return f;
}

int KitFileExists(const char* path) {
    std::string disk;
    if (KitMapPath(path, &disk) != 0) return 0;
    struct stat st;
    return (lstat(disk.c_str(), &st) == 0) ? 1 : 0;
}

int KitCreateDirectory(const char* path) {
    std::string disk;
    if (KitMapPath(path, &disk) != 0) return -1;
    int r = mkdir(disk.c_str(), 0755);
    kit::ForgetFolderListings();
    if (r == 0) return 0;
    struct stat st;
    return (errno == EEXIST && stat(disk.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? 0 : -1;
}

int KitListFiles(const char* folder, const char* suffix, std::vector<std::string>* names) {
    std::string disk;
    if (KitMapPath(folder, &disk) != 0) return -1;
    DIR* d = opendir(disk.c_str());
    if (!d) return -1;
    std::string want = suffix ? suffix : "";
    int count = 0;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        struct stat st;
        if (lstat((disk + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (name.size() < want.size() ||
            !kit::AsciiEqualFolded(name.substr(name.size() - want.size()), want))
            continue;
        // A name with a character Shift-JIS cannot hold would come back as another name (and
        // another file): it is left out.
        int refused = 0;
        std::string sjis = kit::Utf8ToSjis(name.c_str(), &refused);
        if (refused != 0) continue;
        if (names) names->push_back(std::move(sjis));
        ++count;
    }
    closedir(d);
    return count;
}

namespace kit {
namespace {

// Moves `from` to `to` only when nothing is at `to`: 0, or -1 with errno (EEXIST when `to` is taken).
// Where the file system has no rename that refuses to replace, the new name is first taken by an empty
// placeholder of the same kind, created only where nothing is, and the rename then replaces only that.
int RenameWithoutReplacing(const std::string& from, const std::string& to, bool folder) {
    if (!(core().testing && core().test.no_rename_noreplace)) {
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return -1;
    }
    if (folder) {
        if (mkdir(to.c_str(), 0700) != 0) return -1;
    } else {
        const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return -1;
        close(fd);
    }
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    const int error = errno;
    if (folder) rmdir(to.c_str());
    else unlink(to.c_str());
    errno = error;
    return -1;
}

}  // namespace
}  // namespace kit

int KitMoveAside(const char* path, const char* suffix, std::string* kept) {
    kept->clear();
    std::string from;
    if (KitMapPath(path, &from) != 0) return -1;
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) return errno == ENOENT ? 0 : -1;
    for (int n = 1; n < 1000; ++n) {
        std::string name = std::string(path) + suffix + (n == 1 ? "" : std::to_string(n));
        std::string to;
        if (KitMapPath(name.c_str(), &to) != 0) return -1;
        // No replace: a name taken meanwhile is skipped rather than written over.
        if (kit::RenameWithoutReplacing(from, to, S_ISDIR(st.st_mode)) == 0) {
            kit::ForgetFolderListings();
            *kept = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int KitWriteFileAtomic(const char* path, const void* data, std::size_t size) {
    std::string disk;
    if (KitMapPath(path, &disk) != 0) return -1;
    std::string temp = disk + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && fsync(fd) != 0) ok = false;
    if (close(fd) != 0) ok = false;
    if (ok && rename(temp.c_str(), disk.c_str()) != 0) ok = false;
    if (ok) {
        // The rename lives in the folder: sync it too, so that after a power cut the new file is there.
        std::string folder = disk.substr(0, disk.find_last_of('/'));
        int dir = open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }
    if (!ok) unlink(temp.c_str());
    kit::ForgetFolderListings();
    return ok ? 0 : -1;
}
