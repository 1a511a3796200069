/*
 * Answers the yarn list's questions of the designer: whether an open designer holds a made yarn,
 * and a designed yarn read from its file and composed as its list picture; neither output changes
 * unless both the read and the composing succeed.
 */
#include "yarn/forms/YarnDesignLink.h"

#include "yarn/forms/YarnDesignForm.h"

#include "yarn/YanFile.h"
#include "yarn/YarnFileSide.h"
#include "yarn/YarnImport.h"

bool YarnDesignerHoldsYarn() { return YarnDesignForm && YarnDesignForm->ImageMade != 0; }

StatusCode ComposeDesignedYarnForList(const std::string& path, TYarnData& designed,
                                      std::unique_ptr<TDravinaBitmap>& picture)
{
    TYarnData loaded;
    const StatusCode status = LoadYarnForDesigner(path, loaded);
    if (status != 0)
        return status;
    std::unique_ptr<TDravinaBitmap> composed = ComposeYarnListPicture(loaded);
    if (!composed)
        return kStatusOutOfMemory;
    designed = std::move(loaded);
    picture = std::move(composed);
    return 0;
}
