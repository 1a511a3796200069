#pragma once
// The rule that derives the third value of every chain link.

#include "document/Kiv.h"

// Recomputes c of every chain link of the bar from its a and b and the next
// course's a (the first course follows the last): c = b for an open lap (the
// underlap goes on in the direction of the overlap, or there is none) and one
// gap back toward a for a closed lap (the underlap turns back). Whatever c held
// before is replaced.
void UpdateChainLinks(Kiv& bar);
