#include "document/CostData.h"

#include <algorithm>
#include <cstring>

std::string CostData::ItemName(std::size_t index) const
{
    if (index >= kItems)
        return {};
    const auto& field = CostItemName[index];
    const auto end = std::find(field.begin(), field.end(), '\0');
    return std::string(field.begin(), end);
}

void CostData::SetItemName(std::size_t index, const std::string& name)
{
    if (index >= kItems)
        return;
    auto& field = CostItemName[index];
    field.fill('\0');
    std::memcpy(field.data(), name.data(), std::min(name.size(), kNameBytes - 1));
}

void ResetCostData(CostData& d)
{
    d = CostData{};
}

namespace {

// The doubles after the names, in stored order.
template <class Data, class F>
bool forEachTail(Data& d, F&& f)
{
    for (auto& amount : d.CostItemAmount)
        if (!f(amount))
            return false;
    for (auto* v : {&d.PolyLoss, &d.SpanLoss, &d.NylonLoss, &d.PolyTreatLoss, &d.SpanTreatLoss, &d.NylonTreatLoss,
                    &d.CAPA, &d.MachineCount, &d.CMTPerMachine, &d.RawLoss, &d.RawMargin, &d.TreatCost,
                    &d.TreatLoss, &d.TreatMargin})
        if (!f(*v))
            return false;
    return true;
}

} // namespace

bool WriteCostData(const CostData& d, platform::BinaryStream& file)
{
    if (!file.writeI32(CostData::kVersion) || !file.writeF64(d.ExchangeRate) || !file.writeF64(d.WorkDays))
        return false;
    for (const auto& name : d.CostItemName)
        if (!file.writeBytes(name.data(), name.size()))
            return false;
    return forEachTail(d, [&](const double& v) { return file.writeF64(v); });
}

bool ReadCostData(CostData& d, platform::BinaryStream& file)
{
    ResetCostData(d);
    std::int32_t version = 0;
    if (!file.readI32(version))
        return false;
    if (version < 1)
        return true;
    if (!file.readF64(d.ExchangeRate) || !file.readF64(d.WorkDays))
        return false;
    for (auto& name : d.CostItemName)
        if (!file.readBytes(name.data(), name.size()))
            return false;
    return forEachTail(d, [&](double& v) { return file.readF64(v); });
}
