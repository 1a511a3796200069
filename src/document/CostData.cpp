#include "document/CostData.h"

#include "common/StoredText.h"

#include <algorithm>
#include <cstring>

std::string CostData::ItemName(std::size_t index) const
{
    if (index >= kItems)
        return {};
    const auto& field = CostItemName[index];
    // The last byte is the terminator's place even when a file put a
    // character there.
    const auto end = std::find(field.begin(), field.end() - 1, '\0');
    return std::string(field.begin(), end);
}

void CostData::SetItemName(std::size_t index, const std::string& name)
{
    if (index >= kItems)
        return;
    auto& field = CostItemName[index];
    field.fill('\0');
    // At most 127 bytes, never ending inside a UTF-8 sequence.
    std::memcpy(field.data(), name.data(), Utf8FitLength(name, kNameBytes - 1));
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

namespace {

// One field of a record that may end early: a stream at its end reads
// nothing and leaves the field (and all after it) at the defaults; a stream
// that ends inside the field fails.
enum class FieldRead { Read, AtEnd, Cut };

FieldRead readField(platform::BinaryStream& file, void* data, std::size_t size)
{
    if (file.remaining() == 0)
        return FieldRead::AtEnd;
    return file.readBytes(data, size) ? FieldRead::Read : FieldRead::Cut;
}

} // namespace

bool ReadCostData(CostData& d, platform::BinaryStream& file)
{
    ResetCostData(d);
    std::int32_t version = 0;
    FieldRead r = readField(file, &version, sizeof version);
    if (r != FieldRead::Read)
        return r == FieldRead::AtEnd;
    if (version < 1)
        return true;
    // Any later version is read as version 1.
    for (double* v : {&d.ExchangeRate, &d.WorkDays}) {
        r = readField(file, v, sizeof *v);
        if (r != FieldRead::Read)
            return r == FieldRead::AtEnd;
    }
    for (auto& name : d.CostItemName) {
        r = readField(file, name.data(), name.size());
        if (r != FieldRead::Read)
            return r == FieldRead::AtEnd;
    }
    bool atEnd = false;
    const bool whole = forEachTail(d, [&](double& v) {
        r = readField(file, &v, sizeof v);
        atEnd = r == FieldRead::AtEnd;
        return r == FieldRead::Read;
    });
    return whole || atEnd;
}
