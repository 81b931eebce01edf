#include "cli/idset.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <functional>

namespace ombrelix::cli {

namespace {

std::size_t HashOf(std::string_view bytes)
{
    return std::hash<std::string_view>{}(bytes);
}

constexpr std::size_t Align(std::size_t n)
{
    return (n + 3) & ~std::size_t(3);
}

// Positions count 4-byte steps within a block; the block is the upper bits.
constexpr unsigned OffsetBits = 18; // 2^18 steps of 4 bytes: 1 MiB

} // namespace

std::string_view IdSet::idAt(std::uint32_t slot) const
{
    const std::uint32_t position = slot - 1;
    const char* start = m_blocks[position >> OffsetBits].get() +
                        std::size_t(position & ((1u << OffsetBits) - 1)) * 4;
    std::uint32_t length;
    std::memcpy(&length, start + sizeof(std::uint32_t), sizeof length);
    return {start + 2 * sizeof length, length};
}

std::uint32_t IdSet::rowAt(std::uint32_t slot) const
{
    const std::uint32_t position = slot - 1;
    const char* start = m_blocks[position >> OffsetBits].get() +
                        std::size_t(position & ((1u << OffsetBits) - 1)) * 4;
    std::uint32_t row;
    std::memcpy(&row, start, sizeof row);
    return row;
}

std::uint32_t IdSet::store(std::string_view bytes, std::uint32_t row)
{
    // Each id: the row, the length, the bytes, padded to four bytes.
    const std::size_t need = Align(2 * sizeof(std::uint32_t) + bytes.size());
    if (m_blocks.empty() || m_used + need > m_blockSizes.back()) {
        // A very long id gets a block of its own size.
        const std::size_t size = need > BlockBytes ? need : BlockBytes;
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_blockSizes.push_back(size);
        m_used = 0;
    }
    char* start = m_blocks.back().get() + m_used;
    const auto length = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(start, &row, sizeof row);
    std::memcpy(start + sizeof row, &length, sizeof length);
    std::memcpy(start + sizeof row + sizeof length, bytes.data(), bytes.size());
    const auto position =
        static_cast<std::uint32_t>(((m_blocks.size() - 1) << OffsetBits) | (m_used / 4));
    m_used += need;
    return position + 1;
}

void IdSet::grow()
{
    std::vector<std::uint32_t> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const std::size_t mask = m_slots.size() - 1;
    for (std::uint32_t slot : old) {
        if (slot == 0)
            continue;
        std::size_t i = HashOf(idAt(slot)) & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

std::optional<std::uint32_t> IdSet::insert(QStringView id, std::uint32_t row)
{
    // At most three quarters full, so that probes stay short.
    if ((m_count + 1) * 4 > m_slots.size() * 3)
        grow();
    // An ASCII id is its own UTF-8, copied a byte a character; any other is converted.
    char ascii[128];
    QByteArray utf8;
    std::string_view bytes;
    if (id.size() <= qsizetype(sizeof ascii) &&
        std::all_of(id.begin(), id.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        std::transform(id.begin(), id.end(), ascii, [](QChar c) { return char(c.unicode()); });
        bytes = std::string_view(ascii, std::size_t(id.size()));
    } else {
        utf8 = id.toUtf8();
        bytes = std::string_view(utf8.constData(), std::size_t(utf8.size()));
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = HashOf(bytes) & mask;
    while (m_slots[i] != 0) {
        if (idAt(m_slots[i]) == bytes)
            return rowAt(m_slots[i]);
        i = (i + 1) & mask;
    }
    m_slots[i] = store(bytes, row);
    ++m_count;
    return std::nullopt;
}

} // namespace ombrelix::cli
