/*
 * Builds and drives the dialog for the open design's cost record. The constructor creates and
 * places every control, wires each control's key or click handler, then passes the record to
 * ResetCostData and shows it. The form holds a reference to the design's CostData, so each Enter
 * handler writes straight into that record, while ShowData copies the record back into the
 * controls after construction and after a load. FormCreate fills the captions from the "Cost"
 * string table later, so labels and buttons carry no text until it runs. Exchange rate, CAPA,
 * machine count and working days go through refusedAsNotPositive, which shows a message and leaves
 * the field unchanged.
 */
#include "reports/forms/CostForm.h"

#include "common/Common.h"
#include "common/Helpers.h"
#include "common/ReportNumbers.h"
#include "common/forms/MainWindow.h"
#include "common/forms/ShowStatusCode.h"
#include "common/forms/WindowTexts.h"
#include "document/DesignDocument.h"
#include "platform/sys/Convert.h"
#include "platform/sys/FileSystem.h"
#include "platform/ui/Dialogs.h"
#include "reports/CostFile.h"

// Cleared by the destructor only while it still points at that form.
TCost_F* Cost_F = nullptr;

namespace {

constexpr int kNotPositive = 19; // Cost: the value must be above 0
// The item loop indexes this table with i below kShownItems, so it must hold at least that many
// tops.
constexpr int kItemTops[] = {38, 64, 90, 116, 141, 167, 193};
constexpr const char* kFilter = "Cost Files(*.cst)|*.cst";

// Every edit placed this way gets the same 145 by 21 size.
void placeEdit(platform::Edit& edit, const char* name, int left, int top)
{
    edit.name = name;
    edit.setBounds(left, top, 145, 21);
}

void placeLabel(platform::Label& label, const std::string& caption, int left, int top)
{
    label.setCaption(caption);
    // Shifted 3 down to line up with the neighbouring edit; the label keeps its current width and
    // height.
    label.setBounds(left, top + 3, label.width(), label.height());
}

} // namespace

// Data binds here to CurrentDesign().cost, so the form keeps editing the record of the design that
// was open when the form was built.
TCost_F::TCost_F()
    : platform::Form(platform::FormKind::Dialog), sbLoad(this), sbSave(this), lbCAPA(this), lbMachineCount(this),
      lbCMT_Machine(this), lbWorkDay(this), lbTreatCost(this), lbExchangeRate(this), lbPolyLoss(this),
      lbNylonLoss(this), lbSpanLoss(this), lbPolyTreatLoss(this), lbNylonTreatLoss(this), lbSpanTreatLoss(this),
      lbRawLoss(this), lbRawMargin(this), lbTreatLoss(this), lbTreatMargin(this), edCAPA(this),
      edMachineCount(this), edWorkDay(this), cedCMT_Machine(this), cedTreatCost(this), cedExchangeRate(this),
      edPolyLoss(this), edNylonLoss(this), edSpanLoss(this), edPolyTreatLoss(this), edNylonTreatLoss(this),
      edSpanTreatLoss(this), edRawLoss(this), edRawMargin(this), edTreatLoss(this), edTreatMargin(this),
      Data(CurrentDesign().cost)
{
    name = "Cost_F";
    setClientSize(733, 378);
    setStayOnTop(true);

    sbLoad.name = "sbLoad";
    sbLoad.setBounds(8, 5, 145, 22);
    sbSave.name = "sbSave";
    sbSave.setBounds(160, 5, 145, 22);
    for (int i = 0; i < kShownItems; ++i) {
        ed[i] = std::make_unique<platform::Edit>(this);
        ced[i] = std::make_unique<platform::CurrencyEdit>(this);
        ed[i]->name = "ed" + std::to_string(i + 1);
        ed[i]->setBounds(8, kItemTops[i], 145, 21);
        ed[i]->setColor(platform::colors::White);
        // the cost record's field: a longer name would not come back whole
        ed[i]->setMaxBytes(static_cast<int>(CostData::kNameBytes) - 1);
        ced[i]->name = "ced" + std::to_string(i + 1);
        ced[i]->setBounds(160, kItemTops[i], 145, 21);
        // i is captured by value, so each control reports its own item index.
        ed[i]->onKeyPress = [this, i](char& key) { edKeyPress(i, key); };
        ced[i]->onKeyPress = [this, i](char& key) { cedKeyPress(i, key); };
    }
    placeEdit(edCAPA, "edCAPA", 160, 230);
    placeEdit(edMachineCount, "edMachineCount", 160, 256);
    placeEdit(cedCMT_Machine, "cedCMT_Machine", 160, 282);
    placeEdit(edWorkDay, "edWorkDay", 160, 308);
    placeEdit(cedTreatCost, "cedTreatCost", 160, 334);
    placeEdit(cedExchangeRate, "cedExchangeRate", 538, 40);
    // The member pointer lets one handler shape serve all ten percentage edits, each writing its
    // own field of the record.
    struct Percent {
        platform::Edit& edit;
        const char* name;
        int top;
        double CostData::*field;
    };
    const Percent percents[] = {
        {edPolyLoss, "edPolyLoss", 81, &CostData::PolyLoss},
        {edNylonLoss, "edNylonLoss", 107, &CostData::NylonLoss},
        {edSpanLoss, "edSpanLoss", 133, &CostData::SpanLoss},
        {edPolyTreatLoss, "edPolyTreatLoss", 175, &CostData::PolyTreatLoss},
        {edNylonTreatLoss, "edNylonTreatLoss", 201, &CostData::NylonTreatLoss},
        {edSpanTreatLoss, "edSpanTreatLoss", 227, &CostData::SpanTreatLoss},
        {edRawLoss, "edRawLoss", 266, &CostData::RawLoss},
        {edRawMargin, "edRawMargin", 291, &CostData::RawMargin},
        {edTreatLoss, "edTreatLoss", 317, &CostData::TreatLoss},
        {edTreatMargin, "edTreatMargin", 343, &CostData::TreatMargin},
    };
    // lbPercent has ten slots, one per entry of percents.
    for (std::size_t i = 0; i < std::size(percents); ++i) {
        const Percent& p = percents[i];
        placeEdit(p.edit, p.name, 538, p.top);
        lbPercent[i] = std::make_unique<platform::Label>(this, "%");
        lbPercent[i]->setBounds(689, p.top + 3, lbPercent[i]->width(), lbPercent[i]->height());
        platform::Edit* edit = &p.edit;
        // The edit and field are copied out because p refers to a local array that is gone once
        // the constructor returns.
        const auto field = p.field;
        // Percentages pass positive as false, so 0 and negative values are accepted.
        edit->onKeyPress = [this, edit, field](char& key) { numberKeyPress(*edit, Data.*field, false, key); };
    }
    edCAPA.onKeyPress = [this](char& key) { numberKeyPress(edCAPA, Data.CAPA, true, key); };
    edMachineCount.onKeyPress = [this](char& key) { numberKeyPress(edMachineCount, Data.MachineCount, true, key); };
    edWorkDay.onKeyPress = [this](char& key) { numberKeyPress(edWorkDay, Data.WorkDays, true, key); };
    cedExchangeRate.onKeyPress = [this](char& key) { cedExchangeRateKeyPress(key); };
    cedCMT_Machine.onKeyPress = [this](char& key) { cedCMT_MachineKeyPress(key); };
    cedTreatCost.onKeyPress = [this](char& key) { cedTreatCostKeyPress(key); };
    sbLoad.onClick = [this] { sbLoadClick(); };
    sbSave.onClick = [this] { sbSaveClick(); };
    onCreate = [this] { FormCreate(); };

    // The first ShowData shows the record as ResetCostData leaves it, not as it was before the
    // form opened.
    ResetData();
    ShowData();
}

TCost_F::~TCost_F()
{
    if (Cost_F == this)
        Cost_F = nullptr;
}

void TCost_F::FormCreate()
{
    // The caption indices are not in screen order: 11 and 12 go to the buttons, and 13 to 18 to
    // the later labels.
    LoadWindowTexts(*this, Strings, "Cost", "Total Cost");
    const auto text = [this](int i) { return StringTableText(Strings, i); };
    placeLabel(lbExchangeRate, text(1), 368, 40);
    placeLabel(lbPolyLoss, text(2), 368, 81);
    placeLabel(lbNylonLoss, text(3), 368, 107);
    placeLabel(lbSpanLoss, text(4), 368, 133);
    placeLabel(lbCAPA, text(5), 8, 230);
    placeLabel(lbMachineCount, text(6), 8, 256);
    placeLabel(lbCMT_Machine, text(7), 8, 282);
    placeLabel(lbRawMargin, text(8), 368, 291);
    placeLabel(lbTreatLoss, text(9), 368, 317);
    placeLabel(lbTreatMargin, text(10), 368, 343);
    sbLoad.setCaption(text(11));
    sbSave.setCaption(text(12));
    placeLabel(lbPolyTreatLoss, text(13), 368, 175);
    placeLabel(lbNylonTreatLoss, text(14), 368, 201);
    placeLabel(lbSpanTreatLoss, text(15), 368, 227);
    placeLabel(lbRawLoss, text(16), 368, 266);
    placeLabel(lbWorkDay, text(17), 8, 308);
    placeLabel(lbTreatCost, text(18), 8, 334);
}

void TCost_F::ResetData() { ResetCostData(Data); }

void TCost_F::ShowData()
{
    cedExchangeRate.setValue(Data.ExchangeRate);
    // Only items 0 to 6 are shown; the eighth amount and name are never written back.
    for (int i = 0; i < kShownItems; ++i) {
        ced[i]->setValue(Data.CostItemAmount[static_cast<std::size_t>(i)]);
        ed[i]->setText(Data.ItemName(static_cast<std::size_t>(i)));
    }
    cedCMT_Machine.setValue(Data.CMTPerMachine);
    cedTreatCost.setValue(Data.TreatCost);
    // Each pair copies its value now; the order differs from the constructor's, but the pairs are
    // independent.
    const std::pair<platform::Edit*, double> numbers[] = {
        {&edPolyLoss, Data.PolyLoss},         {&edSpanLoss, Data.SpanLoss},
        {&edNylonLoss, Data.NylonLoss},       {&edPolyTreatLoss, Data.PolyTreatLoss},
        {&edSpanTreatLoss, Data.SpanTreatLoss}, {&edNylonTreatLoss, Data.NylonTreatLoss},
        {&edCAPA, Data.CAPA},                 {&edMachineCount, Data.MachineCount},
        {&edWorkDay, Data.WorkDays},          {&edRawLoss, Data.RawLoss},
        {&edRawMargin, Data.RawMargin},       {&edTreatLoss, Data.TreatLoss},
        {&edTreatMargin, Data.TreatMargin},
    };
    for (const auto& [edit, value] : numbers)
        edit->setText(FormatGeneral(value));
}

bool TCost_F::ReadData(platform::BinaryStream& file) { return ReadCostData(Data, file); }

bool TCost_F::WriteData(platform::BinaryStream& file) { return WriteCostData(Data, file); }

// Zero is refused as well; the return value is true when the caller must abandon the entry.
bool TCost_F::refusedAsNotPositive(double value)
{
    if (value > 0)
        return false;
    // The cost sheet divides by these figures.
    platform::Dialogs::Message(platform::MessageKind::Error, StringTableText(Strings, kNotPositive));
    return true;
}

void TCost_F::cedExchangeRateKeyPress(char& key)
{
    if (key != platform::keys::Enter)
        return;
    // An empty control leaves the record unchanged and shows no message.
    if (cedExchangeRate.isEmpty())
        return;
    const double value = cedExchangeRate.value();
    if (refusedAsNotPositive(value))
        return;
    // Shown first, stored after: the record changes only once all went well.
    cedExchangeRate.setValue(value);
    Data.ExchangeRate = value;
}

void TCost_F::cedCMT_MachineKeyPress(char& key)
{
    // The making and treatment costs have no positivity check, so 0 and negative amounts are
    // stored.
    if (key != platform::keys::Enter || cedCMT_Machine.isEmpty())
        return;
    const double value = cedCMT_Machine.value();
    cedCMT_Machine.setValue(value);
    Data.CMTPerMachine = value;
}

void TCost_F::cedTreatCostKeyPress(char& key)
{
    if (key != platform::keys::Enter || cedTreatCost.isEmpty())
        return;
    const double value = cedTreatCost.value();
    cedTreatCost.setValue(value);
    Data.TreatCost = value;
}

void TCost_F::cedKeyPress(int index, char& key)
{
    // The index check keeps an out-of-range index from reaching ced or the record.
    if (key != platform::keys::Enter || index < 0 || index >= kShownItems)
        return;
    // An empty amount is 0.
    platform::CurrencyEdit& edit = *ced[static_cast<std::size_t>(index)];
    const double value = edit.value();
    edit.setValue(value);
    Data.CostItemAmount[static_cast<std::size_t>(index)] = value;
}

void TCost_F::edKeyPress(int index, char& key)
{
    if (key != platform::keys::Enter || index < 0 || index >= kShownItems)
        return;
    // The name length is already capped by setMaxBytes in the constructor.
    Data.SetItemName(static_cast<std::size_t>(index), ed[static_cast<std::size_t>(index)]->text());
}

void TCost_F::numberKeyPress(platform::Edit& edit, double& field, bool positive, char& key)
{
    if (key != platform::keys::Enter)
        return;
    const std::string text = edit.text();
    if (text.empty())
        return;
    // A text that is not a number raises the conversion message; the field
    // keeps its value.
    const double value = platform::StrToFloat(text);
    // Only CAPA, machine count and working days ask for the positivity check.
    if (positive && refusedAsNotPositive(value))
        return;
    // field is a reference into Data, so this stores straight into the design's record.
    field = value;
}

std::string TCost_F::costFolder() const
{
    const std::string folder = JoinPath(DataDir, "cost");
    // The folder is created on each Load or Save, so a missing folder never blocks the dialog.
    platform::CreateFolders(folder);
    return folder;
}

void TCost_F::sbSaveClick()
{
    platform::FileDialogOptions options;
    options.initialDir = costFolder();
    options.defaultExt = "cst";
    options.filter = kFilter;
    // Cancelling the dialog leaves both the file and the record alone.
    if (!platform::Dialogs::SaveFile(options))
        return;
    // A nonzero status is shown; a zero status means the save succeeded.
    if (const StatusCode status = SaveCostFile(options.fileName, Data))
        ShowStatusCode(status);
}

void TCost_F::sbLoadClick()
{
    platform::FileDialogOptions options;
    options.initialDir = costFolder();
    options.defaultExt = "cst";
    options.filter = kFilter;
    if (!platform::Dialogs::OpenFile(options))
        return;
    // On failure, the status is shown and ShowData is skipped, so the controls keep their previous
    // text.
    if (const StatusCode status = LoadCostFile(options.fileName, Data)) {
        ShowStatusCode(status);
        return;
    }
    // Redisplay is needed because the handlers write only on Enter, never from the record into the
    // controls.
    ShowData();
}
