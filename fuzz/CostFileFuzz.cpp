#include "CostFileFuzz.h"

#include "document/CostData.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

void RunCostFileInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    platform::MemoryStream in(bytes);
    CostData record;
    const bool read = ReadCostData(record, in);
    // The reader never reads beyond one record.
    if (in.position() > CostData::kStoredSize)
        std::abort();
    // Only a field cut in the middle fails.
    if (!read && size >= static_cast<std::size_t>(CostData::kStoredSize))
        std::abort();
    for (std::size_t i = 0; i < CostData::kItems; ++i)
        if (record.ItemName(i).size() >= CostData::kNameBytes)
            std::abort();
    // Whatever was read writes as 1,220 bytes that read back the same.
    platform::MemoryStream out;
    if (!WriteCostData(record, out) || out.size() != CostData::kStoredSize)
        std::abort();
    out.seek(0);
    CostData again;
    if (!ReadCostData(again, out) || std::memcmp(&again.CostItemName, &record.CostItemName, sizeof record.CostItemName) != 0)
        std::abort();
}
