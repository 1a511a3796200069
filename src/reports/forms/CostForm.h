#pragma once
// The window of the cost record: the knitting fee's monthly cost items, the
// exchange rate, losses, capacity, machines, making and treatment costs and
// the margins, with Load and Save of cost files.
//
// A field changes only when Enter is pressed in its control; typing alone
// changes the text on screen, not the record. The eighth cost item has no
// control: it is kept as a file or design brought it.

#include "common/StringTable.h"
#include "document/CostData.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/CurrencyEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/StdControls.h"

#include <array>
#include <memory>

class TCost_F : public platform::Form {
public:
    static constexpr int kShownItems = 7;

    TCost_F();
    ~TCost_F() override;

    platform::Button sbLoad, sbSave;
    // ed1..ed7 and ced1..ced7: the names and monthly amounts of items 1 to 7.
    std::array<std::unique_ptr<platform::Edit>, kShownItems> ed;
    std::array<std::unique_ptr<platform::CurrencyEdit>, kShownItems> ced;
    platform::Label lbCAPA, lbMachineCount, lbCMT_Machine, lbWorkDay, lbTreatCost, lbExchangeRate, lbPolyLoss,
        lbNylonLoss, lbSpanLoss, lbPolyTreatLoss, lbNylonTreatLoss, lbSpanTreatLoss, lbRawLoss, lbRawMargin,
        lbTreatLoss, lbTreatMargin;
    std::array<std::unique_ptr<platform::Label>, 10> lbPercent;
    platform::Edit edCAPA, edMachineCount, edWorkDay;
    platform::CurrencyEdit cedCMT_Machine, cedTreatCost, cedExchangeRate;
    platform::Edit edPolyLoss, edNylonLoss, edSpanLoss, edPolyTreatLoss, edNylonTreatLoss, edSpanTreatLoss, edRawLoss,
        edRawMargin, edTreatLoss, edTreatMargin;

    void FormCreate();
    void sbLoadClick();
    void sbSaveClick();
    void cedExchangeRateKeyPress(char& key);
    void cedCMT_MachineKeyPress(char& key);
    void cedTreatCostKeyPress(char& key);
    // The amount of item `index` (0 to 6).
    void cedKeyPress(int index, char& key);
    // The name of item `index` (0 to 6).
    void edKeyPress(int index, char& key);
    // The percentages, CAPA, machines and working days: `field` of the record.
    void numberKeyPress(platform::Edit& edit, double& field, bool positive, char& key);

    // The open design's cost record.
    CostData& Data;

    void ResetData();
    void ShowData();
    bool ReadData(platform::BinaryStream& file);
    bool WriteData(platform::BinaryStream& file);

    TStringTable Strings;

private:
    // The cost folder of the data folder, made when missing.
    std::string costFolder() const;
    bool refusedAsNotPositive(double value);
};

extern TCost_F* Cost_F;
