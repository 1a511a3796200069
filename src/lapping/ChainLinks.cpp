#include "lapping/ChainLinks.h"

void UpdateChainLinks(Kiv& bar)
{
    auto& links = bar.ChainLinks;
    const std::size_t count = links.size();
    for (std::size_t i = 0; i < count; ++i) {
        ChainLink& link = links[i];
        const std::int32_t nextA = links[(i + 1) % count].a;
        // b - 1 and b + 1 stay in range: a < b means b is not the smallest
        // value, a > b that it is not the largest.
        if (link.a < link.b)
            link.c = nextA < link.b ? link.b - 1 : link.b;
        else if (link.a > link.b)
            link.c = nextA > link.b ? link.b + 1 : link.b;
        else
            link.c = link.a;
    }
}
