#include "platform/ui/Application.h"

#include "platform/ui/PaintNow.h"

#include "platform/ui/ModalRuns.h"
#include "platform/ui/Printing.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WindowManager.h"
#include "platform/sys/Process.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <limits>

namespace platform {

namespace {
Application* instance = nullptr;

// The faces the program names come from another system, where its windows
// and printed sheets were laid out. fontconfig alone gives the Latin ones
// DejaVu Sans, about a seventh wider than those faces, so that texts run out
// of their cells. The program's own substitution gives them Liberation Sans
// and Serif, which have Arial's and Times' widths, and DejaVu where those are
// not installed; it is added to fontconfig's configuration before the toolkit
// reads its fonts, so every lookup in this process, on screen and in print,
// takes it.
constexpr const char* kFontSubstitution = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <alias binding="same"><family>MS Sans Serif</family>
    <prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Microsoft Sans Serif</family>
    <prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Arial</family>
    <prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Small Fonts</family>
    <prefer><family>Liberation Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>MS Serif</family>
    <prefer><family>Liberation Serif</family><family>DejaVu Serif</family></prefer></alias>
</fontconfig>
)";

void substituteLatinFaces()
{
    FcConfig* config = FcConfigGetCurrent();
    if (!config ||
        !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontSubstitution), FcTrue))
        return; // the toolkit's own choice of face then stands
}

// fontconfig gives "SimSun" a serif face; each CJK face the program names
// stands for an installed sans face that has the glyphs of its language.
void substituteCjkFaces()
{
    QFont::insertSubstitutions(QStringLiteral("SimSun"),
                               {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Gulim"),
                               {QStringLiteral("Noto Sans CJK KR"), QStringLiteral("WenQuanYi Micro Hei"),
                                QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("DejaVu Sans")});
}
} // namespace

Application::Application(int& argc, char** argv)
{
    instance = this;
    substituteLatinFaces();
    app_ = std::make_unique<QApplication>(argc, argv);
    substituteCjkFaces();
    userWatch_ = ModalRuns::WatchTheUser();
    // The main window's close ends the program, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
    // A wait for a helper program keeps the windows painting.
    waiting_ = std::make_unique<PaintWhileWaiting>();
    SetBusyWait(waiting_.get());
}

Application::~Application()
{
    SetBusyWait(nullptr);
    destroyForms();
    if (toolkitTexts_)
        QCoreApplication::removeTranslator(toolkitTexts_.get());
    toolkitTexts_.reset();
    instance = nullptr;
}

bool Application::UseToolkitTranslation(const std::string& locale)
{
    Application* app = Instance();
    if (!app)
        return false;
    if (app->toolkitTexts_) {
        QCoreApplication::removeTranslator(app->toolkitTexts_.get());
        app->toolkitTexts_.reset();
    }
    app->toolkitLocale_.clear();
    if (locale.empty())
        return true;
    // Where this build of the toolkit keeps them, else where Debian's package
    // of the toolkit's translations puts them.
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QStringLiteral("/usr/share/qt6/translations")};
    auto texts = std::make_unique<QTranslator>();
    for (const QString& folder : folders)
        if (texts->load(QStringLiteral("qtbase_") + qt::toQ(locale), folder)) {
            QCoreApplication::installTranslator(texts.get());
            app->toolkitTexts_ = std::move(texts);
            app->toolkitLocale_ = locale;
            return true;
        }
    return false;
}

std::string Application::ToolkitTranslation()
{
    const Application* app = Instance();
    return app ? app->toolkitLocale_ : std::string();
}

Application* Application::Instance() { return instance; }

void Application::setTitle(const std::string& title)
{
    title_ = title;
    QApplication::setApplicationName(qt::toQ(title));
}

void Application::adopt(Form* form)
{
    forms_.push_back(form);
    form->runCreate();
    if (forms_.size() == 1 && !terminated_)
        form->showForm();
}

int Application::run()
{
    if (!terminated_) {
        if (Form* main = mainForm(); main && !main->visible())
            main->showForm();
        QApplication::exec();
    }
    destroyForms();
    return 0;
}

void Application::terminate()
{
    terminated_ = true;
    QApplication::quit();
}

void Application::processMessages()
{
    QApplication::processEvents();
}

void Application::destroyForms()
{
    while (!forms_.empty()) {
        Form* f = forms_.back();
        forms_.pop_back();
        Form::Free(f);
    }
    // With its windows gone the program may start a main window again (tests
    // start one per case).
    terminated_ = false;
}

int Application::ScreenWidth()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int Application::ScreenHeight()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

Rect Application::AvailableScreenArea()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return {0, 0, ScreenWidth(), ScreenHeight()};
    const QRect a = s->availableGeometry();
    return {a.x(), a.y(), a.width(), a.height()};
}

Rect Application::KeepOnScreen(const Rect& frame)
{
    std::vector<Screen> screens;
    const auto rect = [](const QRect& r) { return Rect{r.x(), r.y(), r.width(), r.height()}; };
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        // The primary screen first: it takes a window that lies on none and
        // is as near to several.
        const Screen screen{rect(s->geometry()), rect(s->availableGeometry())};
        if (s == primary)
            screens.insert(screens.begin(), screen);
        else
            screens.push_back(screen);
    }
    // A monitor the toolkit was not told of (the display lists it only
    // through Xinerama) is a screen too, all of it free for windows.
    for (const Rect& monitor : WindowManager::Monitors()) {
        const QRect m(monitor.left, monitor.top, monitor.width, monitor.height);
        const bool known = std::any_of(screens.begin(), screens.end(), [&](const Screen& s) {
            return m.intersects(QRect(s.geometry.left, s.geometry.top, s.geometry.width, s.geometry.height));
        });
        if (!known)
            screens.push_back({monitor, monitor});
    }
    return KeepOnScreen(frame, screens);
}

Rect Application::KeepOnScreen(const Rect& frame, const std::vector<Screen>& screens)
{
    const QRect r(frame.left, frame.top, std::max(frame.width, 1), std::max(frame.height, 1));
    const Screen* holder = nullptr;
    qint64 most = 0, nearest = std::numeric_limits<qint64>::max();
    for (const Screen& s : screens) {
        const QRect g(s.geometry.left, s.geometry.top, s.geometry.width, s.geometry.height);
        const QRect common = g.intersected(r);
        const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // How far the rectangle lies outside the screen, across and down.
        const qint64 dx = std::max({0, g.left() - r.right(), r.left() - g.right()});
        const qint64 dy = std::max({0, g.top() - r.bottom(), r.top() - g.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        if (overlap > most || (most == 0 && overlap == 0 && distance < nearest)) {
            holder = &s;
            most = overlap;
            nearest = distance;
        }
    }
    if (!holder)
        return frame;
    return KeptWithin(frame, holder->available);
}

Point Application::CursorPos()
{
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void Application::SetBusyCursor(Cursor cursor)
{
    QApplication::setOverrideCursor(QCursor(qt::cursorShape(cursor)));
}

void Application::RestoreCursor()
{
    QApplication::restoreOverrideCursor();
}

bool Application::ScreenCursorIs(Cursor cursor)
{
    const QCursor* shown = QApplication::overrideCursor();
    if (cursor == Cursor::Default)
        return !shown;
    return shown && shown->shape() == qt::cursorShape(cursor);
}

bool Application::ControlCursorIs(const Control& control, Cursor cursor)
{
    return control.widget() && control.widget()->cursor().shape() == qt::cursorShape(cursor);
}

std::string Application::ShownFace(const Font& font)
{
    return qt::fromQ(QFontInfo(qt::toQFont(font)).family());
}

std::string Application::ShownFace(const GlyphFont& font)
{
    return qt::fromQ(QFontInfo(qt::toQFont(font)).family());
}

void Application::SetDefaultFont(const Font& font)
{
    QApplication::setFont(qt::toQFont(font));
}

void Application::SetIcon(const std::string& path)
{
    QApplication::setWindowIcon(QIcon(qt::toQ(path)));
}

bool Application::OpenUrl(const std::string& url)
{
    // The desktop's opener, found on the path and started as every other
    // program is, so that it and the browser get the signals this program
    // ignores back at their defaults (which the toolkit's own start of it
    // would hand on). It takes the address encoded, as the toolkit gives it.
    const QUrl address(qt::toQ(url));
    const std::string opener = FindProgram("xdg-open");
    return address.isValid() && !opener.empty()
           && StartProgram(opener, {qt::fromQ(QString::fromLatin1(address.toEncoded()))});
}

bool Application::ModalWindowActive()
{
    return QGuiApplication::modalWindow() != nullptr;
}

// True while the program-wide printer lists a printer: the printing service
// lists the PDF file writer even without print queues; a test empties the list
// of the printer it installs.
bool Application::AnyPrinterInstalled()
{
    const IPrinter* printer = Printer();
    return printer && !printer->Printers().empty();
}

} // namespace platform
