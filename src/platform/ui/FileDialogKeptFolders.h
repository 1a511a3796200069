#pragma once
// The toolkit's file dialog renames a folder on its right-click menu and by
// an edit of its name, and deletes one on that menu and by the Delete key.
// Folders the program keeps are refused there: why and how, in
// FileDialogKeptFolders.cpp.

#include <functional>
#include <string>

class QFileDialog;

namespace platform {

// While the dialog's selection holds a folder for which `kept` says true,
// the dialog renames, deletes and lets drag nothing; any other selection
// leaves it as the toolkit made it. Nothing when `kept` is empty.
void RefuseKeptFoldersIn(QFileDialog* dialog, std::function<bool(const std::string&)> kept);

} // namespace platform
