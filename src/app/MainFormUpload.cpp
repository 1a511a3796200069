// The main window's project export and upload.

#include "app/MainForm.h"

void TMain::Upload1Click() {}

bool TMain::WriteProjectXML(const std::string&, const std::string&) { return false; }

bool TMain::ExportUploadImages(const std::string&, const std::string&, const std::string&) { return false; }
