#pragma once
// The window of the production record.

#include "platform/ui/Form.h"
#include "document/MetaData.h"
#include "common/StringTable.h"

class TMetaDataForm : public platform::Form {
public:
    TMetaDataForm();
    ~TMetaDataForm() override;

    void FormCreate();

    // The open design's production record.
    MetaData& Data;

    void CollectData();
    void ShowData();

    TStringTable Strings;
};

extern TMetaDataForm* MetaDataForm;
