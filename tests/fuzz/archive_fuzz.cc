// libFuzzer target of the archive reader: the input is an archive file; every name the seed archives
// hold is opened through path resolution and read in odd chunks with seeks.
// Seeds: VORNHAL_FUZZ_SEEDS=<corpus folder> ./archive_fuzz <corpus folder> writes packed archives of
// every version (stored, compressed, fallback key) into the corpus before fuzzing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/archive/archive_reader.h"
#include "data/archive/archive_writer.h"

namespace {

std::string folder;  // a private temporary folder for the archive under test

const char* const kNames[] = {"a.bin", "d\\b.bin", "d\\e\\c.bin", "D\\E\\C.BIN", "\x83\x5c.bin", "d\\e", "x"};

void Quiet(const char*) {}

// Paths are used as the reader joins them: no case-insensitive folder listings, so runs stay fast.
int PlainPath(const char* path, std::string* disk_path) {
    *disk_path = path;
    return 0;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

void WriteSeeds(const std::string& corpus) {
    std::vector<std::uint8_t> text(3000), noise(700);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>("doll battle "[i / 5 % 12]);
    std::uint32_t x = 2134;
    for (auto& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    std::vector<archive::ArchivePackFile> files = {
        {"a.bin", text}, {"d\\b.bin", noise}, {"d\\e\\c.bin", text}, {"\x83\x5c.bin", {1, 2, 3}}};
    int n = 0;
    for (int version = 0; version <= 6; ++version) {
        for (int form = 0; form < 3; ++form) {
            archive::ArchivePackOptions options;
            options.version = version;
            options.compress = form != 1;
            options.fallback_key = form == 2;
            std::vector<std::uint8_t> arc;
            if (!archive::ArchivePack(files, options, &arc, nullptr)) continue;
            WriteFile(corpus + "/seed" + std::to_string(n++), arc.data(), arc.size());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/vornhal-archive-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    archive::ArchiveSetLogger(&Quiet);
    archive::ArchiveSetPathMapper(&PlainPath);
    archive::SetArchiveExtension("arc");
    archive::SetArchiveKey(archive::kArchiveKeyString);
    if (const char* corpus = std::getenv("VORNHAL_FUZZ_SEEDS")) WriteSeeds(corpus);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteFile(folder + "/f.arc", data, size);
    archive::ArchiveSweep();  // the archive of the last input is closed, so this one is read afresh
    for (const char* name : kNames) {
        std::string path = folder + "/f/" + name;
        int h = archive::ArchiveDirOpen(path.c_str(), 0);
        if (!h) continue;
        std::int64_t file_size = archive::ArchiveDirSize(h);
        std::uint8_t buf[257];
        std::size_t chunk = 1;
        for (int step = 0; step < 64; ++step) {
            std::size_t got = archive::ArchiveDirRead(buf, 1, chunk, h);
            if (got > chunk) std::abort();
            if (archive::ArchiveDirTell(h) > file_size) std::abort();
            // Nothing read means the end: the flag is set (a seek below clears it again).
            if (got == 0 && archive::ArchiveDirEof(h) != -1) std::abort();
            if (archive::ArchiveDirEof(h)) break;
            chunk = chunk * 7 % 257 + 1;
            if (step % 5 == 4) archive::ArchiveDirSeek(h, -static_cast<std::int64_t>(chunk), 1);
        }
        archive::ArchiveDirSeek(h, file_size / 2, 0);
        archive::ArchiveDirRead(buf, 3, 50, h);
        archive::ArchiveDirClose(h);
    }
    return 0;
}
