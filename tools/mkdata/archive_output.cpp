// Writing the sample data set: the three archives of the game's data folders, the loose files beside
// them, and the loose form of everything for inspection. Used by mkdata's main and the data tests.
#include "tools/mkdata/archive_output.h"

#include <iconv.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "data/archive/archive_format.h"
#include "data/archive/archive_writer.h"

namespace mkdata {
namespace {

// The folders under dat\ that the game reads from archives of the same name.
constexpr const char* kArchivedFolders[] = {"vh_dat1", "vh_dat2", "vh_dat3"};

// Splits a game path at `\` (never at a Shift-JIS trail byte).
std::vector<std::string> SplitGamePath(const std::string& path) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        auto c = static_cast<std::uint8_t>(path[i]);
        if (archive::ArchiveIsLead(c, archive::ArchiveCharRule::kShiftJis) && i + 1 < path.size()) {
            parts.back().append(path, i, 2);
            ++i;
        } else if (c == '\\') {
            parts.emplace_back();
        } else {
            parts.back().push_back(path[i]);
        }
    }
    return parts;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Names on disk are UTF-8; the game's names are Shift-JIS (the kit converts the same way when it looks
// a file up).
bool SjisToUtf8(const std::string& sjis, std::string* utf8) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = sjis;
    std::vector<char> out(in.size() * 3 + 4);
    char* src = in.data();
    char* dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    bool ok = iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (ok) utf8->assign(out.data(), out.size() - dst_left);
    return ok;
}

bool WriteLoose(const std::string& dat_folder, const std::vector<std::string>& parts, const Bytes& bytes,
                std::string* error) {
    std::filesystem::path path = dat_folder;
    for (std::size_t k = 1; k < parts.size(); ++k) {  // parts[0] is "dat"
        std::string name;
        if (!SjisToUtf8(parts[k], &name)) {
            *error = "a name is not Shift-JIS: " + parts[k];
            return false;
        }
        path /= name;
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        *error = "cannot create " + path.parent_path().string();
        return false;
    }
    return archive::ArchiveWriteFile(path.string(), bytes, error);
}

}  // namespace

bool WriteDataSet(const DataSet& set, const std::string& dat_folder, bool loose, std::string* error) {
    std::string scratch;
    if (!error) error = &scratch;
    std::error_code ec;
    std::filesystem::create_directories(dat_folder, ec);
    std::vector<std::vector<archive::ArchivePackFile>> archived(std::size(kArchivedFolders));
    for (const auto& [game_path, bytes] : set.Files()) {
        std::vector<std::string> parts = SplitGamePath(game_path);
        if (parts.size() < 2 || !EqualsIgnoringAsciiCase(parts[0], "dat")) {
            *error = "not a path under dat\\: " + game_path;
            return false;
        }
        int folder = -1;
        for (std::size_t f = 0; f < std::size(kArchivedFolders); ++f)
            if (parts.size() > 2 && EqualsIgnoringAsciiCase(parts[1], kArchivedFolders[f])) folder = static_cast<int>(f);
        if (folder < 0 || loose) {
            if (!WriteLoose(dat_folder, parts, bytes, error)) return false;
            continue;
        }
        // The name inside the archive: the path below dat\vh_datN\.
        std::string name = game_path.substr(parts[0].size() + 1 + parts[1].size() + 1);
        archived[static_cast<std::size_t>(folder)].push_back({name, bytes});
    }
    archive::ArchivePackOptions options;  // the newest version, compressed, the game's key
    for (std::size_t f = 0; f < std::size(kArchivedFolders); ++f) {
        std::filesystem::path arc = std::filesystem::path(dat_folder) /
                                    (std::string(kArchivedFolders[f]) + "." + kArchiveExtension);
        // Each form removes the other's output of the archived folders: an archive hides the loose
        // folder of its name from the game, and a loose folder beside its archive is never read.
        if (loose) {
            std::filesystem::remove(arc, ec);
            continue;
        }
        std::filesystem::remove_all(std::filesystem::path(dat_folder) / kArchivedFolders[f], ec);
        std::vector<std::uint8_t> bytes;
        if (!archive::ArchivePack(archived[f], options, &bytes, error)) return false;
        if (!archive::ArchiveWriteFile(arc.string(), bytes, error)) return false;
    }
    return true;
}

}  // namespace mkdata
