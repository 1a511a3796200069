/*
 * Owns a design's bars, yarns and yarn uses and the chart renderer's pictures, and gives bar
 * lookups by index with null outside the list. SwapStoredContents exchanges only the parts a file
 * stores, and ReadLayerSection uses it to bring in a filled scratch layer.
 */
#include "document/KivLayer.h"

#include "common/Helpers.h"

#include <algorithm>
#include <limits>
#include <utility>

// Every new layer holds four empty pictures and one yarn; ReadLayerSection clears that yarn before
// it reads.
KivLayer::KivLayer()
    : RepeatTile(std::make_unique<TDravinaBitmap>()),
      ChartCache(std::make_unique<TDravinaBitmap>()),
      Strip(std::make_unique<TDravinaBitmap>()),
      Mask(std::make_unique<TDravinaBitmap>())
{
    Yarns.push_back(std::make_unique<Yarn>());
}

KivLayer::~KivLayer() = default;
KivLayer::KivLayer(KivLayer&&) noexcept = default;
KivLayer& KivLayer::operator=(KivLayer&&) noexcept = default;

Kiv* KivLayer::AddBar()
{
    Bars.push_back(std::make_unique<Kiv>());
    return Bars.back().get();
}

void KivLayer::DeleteBar(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < Bars.size())
        Bars.erase(Bars.begin() + index);
}

void KivLayer::SetCourseCount(int n)
{
    for (auto& bar : Bars)
        bar->SetCourseCount(n);
}

Kiv* KivLayer::BarAt(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < Bars.size() ? Bars[static_cast<std::size_t>(index)].get()
                                                                      : nullptr;
}

int KivLayer::GetCourseCount() const
{
    // SetCourseCount gives every bar the same count, so the first bar stands for all of them.
    return Bars.empty() ? 0 : Bars.front()->GetCourseCount();
}

void KivLayer::SetBarShown(int index, std::uint8_t flag)
{
    if (index >= 0 && static_cast<std::size_t>(index) < Bars.size())
        Bars[static_cast<std::size_t>(index)]->Shown = flag;
}

void KivLayer::SetBarRepeatShown(int index, std::uint8_t flag)
{
    if (index >= 0 && static_cast<std::size_t>(index) < Bars.size())
        Bars[static_cast<std::size_t>(index)]->RepeatShown = flag;
}

std::int32_t KivLayer::AutomaticNeedleRepeat() const
{
    std::int32_t totals[6] = {0, 0, 0, 0, 0, 0};
    // Only the first six bars count, each total clamped to the i32 maximum; threading totals of 4
    // and 6 needles give a repeat of 12.
    for (std::size_t i = 0; i < Bars.size() && i < 6; ++i)
        totals[i] = static_cast<std::int32_t>(
            std::min<std::int64_t>(Bars[i]->ThreadingTotal(), std::numeric_limits<std::int32_t>::max()));
    return Lcm6(totals[0], totals[1], totals[2], totals[3], totals[4], totals[5]);
}

void KivLayer::SwapStoredContents(KivLayer& other)
{
    // Cursor, selection, pictures and the other chart fields stay with each layer; after a read,
    // the scratch layer takes the old contents and destroys them.
    std::swap(Yarns, other.Yarns);
    std::swap(YarnUses, other.YarnUses);
    std::swap(Bars, other.Bars);
    std::swap(NeedleRepeat, other.NeedleRepeat);
    std::swap(RepeatMode, other.RepeatMode);
}
