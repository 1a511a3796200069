#pragma once
// The window of the production record: machine, date, department, speed,
// efficiency, test piece, cut length, remarks and logo of the open design,
// with the design's and the simulation's measures shown beside them.
//
// Typed values reach the record only when it is collected (before every save
// and report); every numeric field is checked before any is taken, so a field
// that holds no number leaves the record whole and stops the save or report.

#include "common/StringTable.h"
#include "document/MetaData.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageControl.h"
#include "platform/ui/Memo.h"
#include "platform/ui/StdControls.h"

class TMetaDataForm : public platform::Form {
public:
    TMetaDataForm();
    ~TMetaDataForm() override;

    platform::Panel pnFabric, pnMachine, pnMeasures, pnTest;
    platform::Label lbName, lbCode, lbResponsible, lbTime, lbMachineName, lbHours, lbRPM, lbEfficiency, lbPercent,
        lbCountOfW, lbMWidth, lbMGauge, lbMCPC, lbSWidth, lbSGauge, lbSCPC, lbTestWeight, lbGram, lbTest, lbTestX,
        lbTestUnit, lbCutYard, lbLogoImage;
    platform::Edit edName, edCode, edResponsible, edTime, edMachineName, edHours, edRPM, edEfficiency, edCountOfW,
        edMWidth, edMGauge, edMCPC, edSWidth, edSGauge, edSCPC, edTestWeight, edTestWidth, edTestHeight, edCutYard;
    platform::Image imgLogoImage;
    platform::Button btnLogoImage;
    platform::GroupBox gbDetail;
    platform::Memo mmDetail;

    void FormCreate();
    void FormShow();
    void btnLogoImageClick();
    void edTestWidthKeyPress(char& key);

    // The open design's production record.
    MetaData& Data;

    // The design's file name and measures and the simulation's measures.
    void ShowHeaderFields();
    // Window to record (and the fabric code and first remark line to the
    // design header). False, with nothing taken, when a numeric field holds
    // no number: the message names the field and the window comes forward.
    bool CollectData();
    // Record (and design header) to window.
    void ShowData();

    TStringTable Strings;

private:
    void showLogo();
};

extern TMetaDataForm* MetaDataForm;
