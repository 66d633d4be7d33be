// mkdata: writes the sample data set into the given folder (normally build/<dir>/dat).
// Until the archive packer lands every file is written loose.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tools/mkdata/dataset.h"

namespace {

bool WriteLoose(const std::string& out_root, const std::string& game_path, const mkdata::Bytes& bytes) {
    // game_path starts with "dat\"; out_root is the dat folder itself.
    std::string rel = game_path.substr(4);
    std::string path = out_root;
    std::string part;
    for (char c : rel) {
        if (c == '\\') {
            path += "/" + part;
            mkdir(path.c_str(), 0755);
            part.clear();
        } else {
            part += c;
        }
    }
    path += "/" + part;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mkdata <dat folder>\n");
        return 2;
    }
    std::string root = argv[1];
    mkdir(root.c_str(), 0755);
    mkdata::DataSet set;
    mkdata::AddCoreFiles(set);
    mkdata::AddShellFiles(set);
    mkdata::AddBootFiles(set);
    for (const auto& [path, bytes] : set.Files()) {
        if (!WriteLoose(root, path, bytes)) {
            std::fprintf(stderr, "mkdata: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
