/*
 * Builds the about dialog in code. The constructor sets fixed bounds and captions and wires the
 * link label's click and the form's create handler. FormCreate fills in the language font, the
 * underlined blue web address, the program icon and the full title, then centres the form. The
 * destructor clears the global AboutBox pointer only when it points at this box.
 */
#include "app/AboutForm.h"

#include "common/Common.h"
#include "common/Edition.h"
#include "common/Helpers.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox() : platform::Form(platform::FormKind::Dialog)
{
    name = "AboutBox";
    setCaption("About ");
    setClientSize(353, 174);
    Panel1.setBounds(3, 8, 347, 122);
    Panel1.setBevel(platform::Bevel::Lowered);
    ProgramIcon.setBounds(20, 21, 33, 33);
    ProgramIcon.setStretch(true);
    lbSystem.setBounds(66, 17, 260, 16);
    lbType.setBounds(66, 41, 200, 16);
    Copyright.setBounds(22, 65, 300, 16);
    Copyright.setCaption("Copyright (C) Harnick Co., Ltd. All rights reserved.");
    http.setBounds(97, 89, 160, 16);
    http.setAlignment(platform::TextAlign::Center);
    http.setCursor(platform::Cursor::HandPoint);
    http.onClick = [this] { httpClick(); };
    OKButton.setBounds(130, 139, 80, 30);
    OKButton.setDefault(true);
    OKButton.setModalResult(platform::ModalResult::Ok);
    onCreate = [this] { FormCreate(); };
}

TAboutBox::~TAboutBox()
{
    if (AboutBox == this)
        AboutBox = nullptr;
}

std::string TAboutBox::WebAddress()
{
    // Read from Environment.ini under DataDir on every call; a missing key gives the built-in
    // default.
    const platform::IniFile ini(JoinPath(DataDir, "Environment.ini"));
    return ini.readString("Environment", "WebAddress", "https://www.harnick.example");
}

void TAboutBox::FormCreate()
{
    platform::Font f = font();
    ApplyLanguageFont(f);
    setFont(f);
    platform::Font link = http.font();
    link.color = platform::colors::Blue;
    link.underline = true;
    http.setFont(link);
    http.setCaption(WebAddress());
    ProgramIcon.loadFromFile(DataFile("glyphs/lorvane.png"));
    lbSystem.setCaption(FullTitle());
    centerOnScreen();
}

void TAboutBox::httpClick()
{
    // WebAddress is read again for the error text, so the message shows the address as the file
    // gives it at that moment.
    if (!platform::Application::OpenUrl(WebAddress()))
        platform::ShowUnknownError(name, "the web address could not be opened: " + WebAddress());
}
