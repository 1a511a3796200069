/*
 * Keeps the colour entries a base yarn window edits for one ply. LoadFromInfor fills the Melange
 * or Rainbow list, or NormalColor, from the ply. ShowType and SetColorCount pick the type and size
 * its list, and SetChoiceValue checks a typed share or run, stores it and rebalances the rest.
 * WriteBack copies the type shown back into the ply. Palette colours for new entries are handed
 * out in turn through NextPaletteIndex, and Rainbow runs are held in 1/160 inch, converted only on
 * input and display.
 */
#include "yarn/BaseYarnModel.h"

#include "colour/Palette.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

// Bits 16 to 23 go first and the low (blue) byte last; the top byte is ignored here, although
// PlyColorOf writes rgbReserved into it.
TColorData ColorOfPly(std::uint32_t bgr)
{
    TColorData c;
    c.SetNormal(static_cast<std::uint8_t>(bgr >> 16), static_cast<std::uint8_t>(bgr >> 8),
                static_cast<std::uint8_t>(bgr));
    return c;
}

std::uint32_t PlyColorOf(const TColorData& color)
{
    return std::uint32_t{color.Rgb.rgbBlue} | std::uint32_t{color.Rgb.rgbGreen} << 8 |
           std::uint32_t{color.Rgb.rgbRed} << 16 | std::uint32_t{color.Rgb.rgbReserved} << 24;
}

TColorData BaseYarnModel::nextColor(const TPalette& palette)
{
    // After entry 255 is handed out the index is 256, so the next call starts again at entry 2.
    if (NextPaletteIndex < kFirstNewColorEntry || NextPaletteIndex > 255)
        NextPaletteIndex = kFirstNewColorEntry;
    TColorData c;
    c.Copy(palette.GetColorData(NextPaletteIndex));
    ++NextPaletteIndex;
    return c;
}

void BaseYarnModel::LoadFromInfor(const TInfor& ply, const TPalette& palette)
{
    // Both lists are emptied, so only the list of the ply's own type is filled here; ShowType
    // fills the other when it is first shown.
    MelangeData.clear();
    RainbowData.clear();
    const int count = std::clamp<int>(ply.ColorCount, 0, kMaxPlyColors);
    // With no colours the ply gets one palette colour: NormalColor, or one entry with share 100
    // (Melange) or run 1 (Rainbow).
    if (count <= 0) {
        const TColorData c = nextColor(palette);
        if (ply.YarnType == yarnfill::Normal)
            NormalColor.Copy(c);
        else
            (ply.YarnType == yarnfill::Melange ? MelangeData : RainbowData)
                .push_back({0, static_cast<std::int16_t>(ply.YarnType == yarnfill::Melange ? 100 : 1), c, false});
        return;
    }
    if (ply.YarnType == yarnfill::Normal) {
        NormalColor = ColorOfPly(ply.Colors[0]);
        return;
    }
    auto& list = ply.YarnType == yarnfill::Melange ? MelangeData : RainbowData;
    for (int i = 0; i < count; ++i) {
        TBaseData entry;
        entry.Color = ColorOfPly(ply.Colors[static_cast<std::size_t>(i)]);
        if (i < static_cast<int>(ply.Values.size())) {
            entry.Index = ply.Values[static_cast<std::size_t>(i)].Index;
            entry.Value = ply.Values[static_cast<std::size_t>(i)].Value;
        } else {
            // A ply with fewer stored values than colours: the rest as new.
            entry.Index = static_cast<std::int16_t>(i);
            // Missing shares split 100 by truncation, e.g. three colours get 33 each, 99 in all.
            entry.Value = static_cast<std::int16_t>(ply.YarnType == yarnfill::Melange ? 100 / count : 1);
        }
        list.push_back(entry);
    }
}

std::vector<TBaseData>* BaseYarnModel::CurrentList()
{
    if (CurrentType == yarnfill::Melange)
        return &MelangeData;
    if (CurrentType == yarnfill::Rainbow)
        return &RainbowData;
    return nullptr;
}

const std::vector<TBaseData>* BaseYarnModel::CurrentList() const
{
    return const_cast<BaseYarnModel*>(this)->CurrentList();
}

int BaseYarnModel::ColorCount() const
{
    const auto* list = CurrentList();
    return list ? static_cast<int>(list->size()) : 1;
}

int BaseYarnModel::ShowType(int type, const TPalette& palette)
{
    // The selection goes back to the first entry of the type shown.
    CurrentType = std::clamp(type, 0, 2);
    ChoiceIndex = 0;
    auto* list = CurrentList();
    if (list && list->empty())
        list->push_back({0, static_cast<std::int16_t>(CurrentType == yarnfill::Melange ? 100 : 1),
                         nextColor(palette), false});
    return ColorCount();
}

int BaseYarnModel::SetColorCount(int count, const TPalette& palette)
{
    auto* list = CurrentList();
    if (!list)
        return 1;
    count = std::clamp(count, 1, kMaxPlyColors);
    // The last colour becomes selected; added entries take their position as Index, value 0 and
    // Edited false, so balancing gives them a share or run.
    ChoiceIndex = count - 1;
    if (static_cast<int>(list->size()) > count)
        list->resize(static_cast<std::size_t>(count));
    while (static_cast<int>(list->size()) < count) {
        TBaseData entry;
        entry.Index = static_cast<std::int16_t>(list->size());
        entry.Color = nextColor(palette);
        list->push_back(entry);
    }
    BalanceColorValues();
    return count;
}

void BaseYarnModel::BalanceColorValues()
{
    // 160 is one inch; this branch also runs when Normal is shown, and then touches only
    // RainbowData.
    if (CurrentType != yarnfill::Melange) {
        for (auto& e : RainbowData)
            if (!e.Edited)
                e.Value = 160;
        return;
    }
    auto& list = MelangeData;
    if (list.empty())
        return;
    int sum = 0, edited = 0;
    for (const auto& e : list)
        if (e.Edited) {
            sum += e.Value;
            ++edited;
        }
    const int n = static_cast<int>(list.size());
    // All entries except the selected one are scaled, typed or not; e.g. all typed [50 selected,
    // 20, 20]: sum 90, excess -10, others 40, each 20 becomes 25, total 100. Truncation can miss:
    // [50, 30, 40] gives 50, 22, 29.
    if (sum > 100 || edited == n) {
        int other = 0;
        for (int i = 0; i < n; ++i)
            if (i != ChoiceIndex)
                other += list[static_cast<std::size_t>(i)].Value;
        if (other == 0)
            return;  // nothing to scale by: the others stay
        const int excess = sum - 100;
        for (int i = 0; i < n; ++i)
            if (i != ChoiceIndex) {
                auto& v = list[static_cast<std::size_t>(i)].Value;
                v = static_cast<std::int16_t>(v - (v * excess) / other);
            }
        return;
    }
    // free is at least 1 here, since not every entry is typed; the last untyped entry takes the
    // remainder, e.g. typed sum 30 with three untyped gives 23, 23, 24.
    const int free = n - edited;
    const int share = (100 - sum) / free;
    int seen = 0;
    for (auto& e : list)
        if (!e.Edited) {
            ++seen;
            e.Value = static_cast<std::int16_t>(seen == free ? share + (100 - (sum + free * share)) : share);
        }
}

bool BaseYarnModel::IsValidColorValue(double value) const
{
    if (CurrentType == yarnfill::Melange)
        return value >= 0 && value <= 100;
    // Centimetres become inches, then 1/160-inch pixels rounded half up; the negated test also
    // rejects NaN. 6.4 inches gives 1024.5, still accepted as 1024.
    const double inches = LengthInInch ? value : value * 0.39370078740157477;
    const double pixels = inches * 160 + 0.5;
    if (!(pixels >= 1 && pixels < kMaxRainbowRun + 1.0))
        return false;
    return static_cast<int>(pixels) <= kMaxRainbowRun;
}

bool BaseYarnModel::SetChoiceValue(double value)
{
    auto* list = CurrentList();
    if (!list || ChoiceIndex < 0 || ChoiceIndex >= static_cast<int>(list->size()) || !IsValidColorValue(value))
        return false;
    auto& e = (*list)[static_cast<std::size_t>(ChoiceIndex)];
    if (CurrentType == yarnfill::Melange) {
        e.Value = static_cast<std::int16_t>(value);
    } else {
        const double inches = LengthInInch ? value : value * 0.39370078740157477;
        // Storage truncates where the check rounds, with 1 as the least: 1 cm is 62.99 pixels,
        // stored as 62.
        e.Value = static_cast<std::int16_t>(std::max(inches * 160, 1.0));
    }
    e.Edited = true;
    BalanceColorValues();
    return true;
}

std::string BaseYarnModel::ValueText(int i) const
{
    const auto* list = CurrentList();
    if (!list || i < 0 || i >= static_cast<int>(list->size()))
        return "0";
    const int v = (*list)[static_cast<std::size_t>(i)].Value;
    char text[32];
    if (CurrentType == yarnfill::Melange)
        std::snprintf(text, sizeof text, "%d", v);
    else
        std::snprintf(text, sizeof text, "%.2f", LengthInInch ? v * 0.00625 : v * 2.54 * 0.00625);
    return text;
}

bool BaseYarnModel::SharesComplete() const
{
    if (CurrentType != yarnfill::Melange)
        return true;
    int total = 0;
    for (const auto& e : MelangeData)
        total += e.Value;
    return total == 100;
}

TColorData* BaseYarnModel::ChoiceColor()
{
    auto* list = CurrentList();
    if (!list)
        return &NormalColor;
    // An out-of-range selection yields null, which callers must check.
    if (ChoiceIndex < 0 || ChoiceIndex >= static_cast<int>(list->size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t>(ChoiceIndex)].Color;
}

void BaseYarnModel::WriteBack(TInfor& ply, std::int32_t count, bool hair, std::uint8_t twistDirection,
                              bool twistInTPI, std::int32_t twist) const
{
    ply.CountUnit = CountUnitCode(UnitIndex);
    ply.YarnType = static_cast<std::uint8_t>(CurrentType);
    ply.Hair = hair ? 1 : 0;
    ply.Count = count;
    ply.TwistDirection = twistDirection;
    if (twistInTPI)
        ply.SetTwistTPI(twist);
    else
        ply.SetTwistTPM(twist);
    const auto* list = CurrentList();
    const int n = ColorCount();
    ply.ColorCount = n;
    // Normal writes one colour and no values.
    ply.ValueCount = list ? n : 0;
    ply.Values.clear();
    ply.Colors.fill(0);
    for (int i = 0; i < n; ++i)
        ply.Colors[static_cast<std::size_t>(i)] =
            PlyColorOf(list ? (*list)[static_cast<std::size_t>(i)].Color : NormalColor);
    // Values are renumbered by position, so each stored Index is not written back.
    if (list)
        for (int i = 0; i < n; ++i)
            ply.Values.push_back({static_cast<std::int16_t>(i), (*list)[static_cast<std::size_t>(i)].Value});
}
