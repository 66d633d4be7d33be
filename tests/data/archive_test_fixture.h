// Small helpers of the archive tests: a temporary folder, file writing, packing fixtures and the reader
// set up with its own path mapping and a log the test can read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/archive/archive_reader.h"
#include "data/archive/archive_writer.h"

namespace archive_test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vornhal-archive-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Bytes that compress (runs, repeats) or not (a fixed-seed generator), of any size.
inline Bytes Pattern(std::size_t size, std::uint32_t seed, bool compressible) {
    Bytes out(size);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = compressible ? static_cast<std::uint8_t>("doll battle "[(i / 7 + (x & 1)) % 12]) : static_cast<std::uint8_t>(x);
    }
    return out;
}

inline Bytes Pack(const std::vector<archive::ArchivePackFile>& files, const archive::ArchivePackOptions& options) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(archive::ArchivePack(files, options, &out, &error)) << error;
    return out;
}

// Lines the reader logged during the test.
inline std::vector<std::string>& LoggedLines() {
    static std::vector<std::string> lines;
    return lines;
}
inline void KeepLogLine(const char* line) { LoggedLines().push_back(line); }

// The reader on its own: the default path mapping, the game's extension and key, a readable log.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_mapper_ = archive::ArchiveSetPathMapper(nullptr);
        saved_logger_ = archive::ArchiveSetLogger(&KeepLogLine);
        LoggedLines().clear();
        archive::SetArchiveExtension("arc");
        archive::SetArchiveKey(archive::kArchiveKeyString);
        archive::ArchiveSweep();
    }
    void TearDown() override {
        archive::ArchiveSweep();
        archive::ArchiveSetPathMapper(saved_mapper_);
        archive::ArchiveSetLogger(saved_logger_);
    }

    // The whole file at `path` through the reader; false when it does not open.
    static bool ReadAll(const std::string& path, Bytes* out) {
        int h = archive::ArchiveDirOpen(path.c_str(), 0);
        if (h == 0) return false;
        out->assign(static_cast<std::size_t>(archive::ArchiveDirSize(h)), 0);
        std::size_t got = out->empty() ? 0 : archive::ArchiveDirRead(out->data(), 1, out->size(), h);
        archive::ArchiveDirClose(h);
        return got == out->size();
    }

    TempDir dir_;

private:
    archive::ArchivePathMapper saved_mapper_ = nullptr;
    archive::ArchiveLogger saved_logger_ = nullptr;
};

}  // namespace archive_test
