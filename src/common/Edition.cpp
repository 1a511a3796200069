/*
 * Keeps in one file-local optional whether the edition library reports the customer edition, asked
 * once. The test functions clear or set that same cache.
 */
#include "common/Edition.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/FileSystem.h"

#include <optional>

namespace {
std::optional<bool> answer;
}

bool IsZorvik()
{
    if (!answer) {
        const platform::DynamicLibrary library(JoinPath(platform::ExecutableFolder(), "liblorvane_edition.so"));
        using Query = bool (*)();
        const auto query = reinterpret_cast<Query>(library.symbol("IsZorvik"));
        // A missing library or symbol gives false, which is cached too, so the library is not
        // looked for again until ResetEditionQuery.
        answer = query ? query() : false;
    }
    return *answer;
}

void ResetEditionQuery() { answer.reset(); }
void SetEditionForTests(bool zorvik) { answer = zorvik; }

std::string FullTitle()
{
    return std::string(kProductTitle) + " " + kVersionText + (IsZorvik() ? kEditionSuffix : "");
}
