// Game records as a new process starts with them, copied before main runs, so that a fixture can put
// them back and a test run after others in one process starts from what a process of its own would.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

class StartValues {
  public:
    // Copies the records as they stand now. Made once per process at its start, before any test runs,
    // for records whose start values are constants (plain records: zeros, numbers, addresses).
    template <class... Records>
    explicit StartValues(Records&... records) {
        (Keep(records), ...);
    }

    // Every record back to its copy, byte for byte.
    void PutBack() const {
        for (const Kept& k : kept_) std::memcpy(k.record, k.bytes.data(), k.bytes.size());
    }

  private:
    struct Kept {
        void* record;
        std::vector<unsigned char> bytes;
    };
    template <class Record>
    void Keep(Record& record) {
        static_assert(std::is_trivially_copyable_v<Record>, "only plain records are put back byte for byte");
        const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
        kept_.push_back({&record, std::vector<unsigned char>(bytes, bytes + sizeof(Record))});
    }
    std::vector<Kept> kept_;
};
