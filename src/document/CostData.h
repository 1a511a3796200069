#pragma once
// The cost record of a design: the knitting fee's monthly cost items, the
// exchange rate and working days, losses per material, capacity, making and
// treatment costs and the margins. Stored as the last section of the design
// file and as the whole of a cost file, with the same 1,220 bytes.

#include "platform/sys/BinaryStream.h"

#include <array>
#include <cstdint>
#include <string>

struct CostData {
    static constexpr std::int32_t kVersion = 1;
    static constexpr std::size_t kItems = 8;
    static constexpr std::size_t kNameBytes = 128;
    static constexpr std::int64_t kStoredSize = 1220;

    double ExchangeRate = 1200.0;
    double WorkDays = 23.5;
    // Zero-terminated names in fixed fields; the bytes behind the zero are kept.
    std::array<std::array<char, kNameBytes>, kItems> CostItemName{};
    std::array<double, kItems> CostItemAmount{};
    double PolyLoss = 2.0;
    double SpanLoss = 3.0;
    double NylonLoss = 2.0;
    double PolyTreatLoss = 0.0;
    double SpanTreatLoss = 0.0;
    double NylonTreatLoss = 0.0;
    double CAPA = 1.0;
    double MachineCount = 1.0;
    double CMTPerMachine = 0.0;
    double RawLoss = 3.0;
    double RawMargin = 5.0;
    double TreatCost = 0.0;
    double TreatLoss = 3.0;
    double TreatMargin = 5.0;

    std::string ItemName(std::size_t index) const;
    // Keeps at most 127 bytes of the UTF-8 text, cut at a character
    // boundary, and the terminating zero.
    void SetItemName(std::size_t index, const std::string& name);
};

void ResetCostData(CostData& data);
// Version 1 and every field; false at the first failed write.
bool WriteCostData(const CostData& data, platform::BinaryStream& file);
// Resets, then reads; a stored version below 1 keeps the defaults, a version
// above 1 is read as 1. A record that ends at a field boundary is whole: the
// later fields keep their defaults. False only for a field cut in the middle,
// keeping what was read before it.
bool ReadCostData(CostData& data, platform::BinaryStream& file);
