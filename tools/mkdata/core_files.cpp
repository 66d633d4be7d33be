// Sample data: the record-encoding key table and the data version file, without which the game
// refuses to start.
#include "tools/mkdata/dataset.h"

namespace mkdata {

void AddCoreFiles(DataSet& set) {
    // 16,384 values of our own from a fixed seed (xorshift), little-endian.
    Bytes key(65536);
    std::uint32_t x = 0x2134C0DEu;
    for (std::size_t i = 0; i < key.size(); i += 4) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        for (int b = 0; b < 4; ++b) key[i + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(x >> (8 * b));
    }
    set.Add("dat\\vh_dat1\\common\\EFile.bin", std::move(key));
    set.Add("dat\\vh_dat3\\ver.bin", Bytes{0x56, 0x08, 0x00, 0x00});  // 2134
}

}  // namespace mkdata
