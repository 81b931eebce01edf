#pragma once

#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ombrelix::cli {

// The ids a batch has met, kept exactly but compactly: their UTF-8 bytes end to end in blocks
// of 1 MiB that never move, and an open-addressing table of 32-bit positions. A million ids of
// ten characters take about 28 MiB at most, and no block is ever copied as the set grows.
class IdSet {
public:
    // Adds the id with the row that brought it; the earlier row when it was already there.
    std::optional<std::uint32_t> insert(QStringView id, std::uint32_t row);
    std::size_t size() const { return m_count; }

    static constexpr std::size_t BlockBytes = 1 << 20;

private:
    std::string_view idAt(std::uint32_t slot) const;
    std::uint32_t rowAt(std::uint32_t slot) const;
    std::uint32_t store(std::string_view bytes, std::uint32_t row);
    void grow();

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<std::size_t> m_blockSizes; // the big ids' own blocks are larger
    std::size_t m_used = 0;                // bytes used in the last block
    std::vector<std::uint32_t> m_slots;    // position / 4 + 1, 0 for an empty slot
    std::size_t m_count = 0;
};

} // namespace ombrelix::cli
