#include "common/forms/ProgramFolders.h"

#include "common/Common.h"
#include "platform/sys/UserText.h"
#include "platform/ui/Dialogs.h"

bool RefusedAsAProgramFolder(const std::string& folder)
{
    // The program goes on writing into its folders (the settings, the undo
    // and scratch files, the colour books): moved away, its work would go
    // with them and the next start would make an empty data folder.
    if (!HoldsAProgramFolder(folder))
        return false;
    const std::string refused = StringTableText(
        MessageStrings, 84, "The program keeps its own files in this folder, so it cannot be renamed or deleted.");
    platform::Dialogs::Message(platform::MessageKind::Error, refused + "\n" + platform::IsolateUserText(folder));
    return true;
}
