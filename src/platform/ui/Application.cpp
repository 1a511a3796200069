#include "platform/ui/Application.h"

#include "platform/ui/Printing.h"
#include "platform/ui/QtBridge.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QFont>
#include <QFontInfo>
#include <QDesktopServices>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <QUrl>
#include <QScreen>

namespace platform {

namespace {
Application* instance = nullptr;

// The faces the program names come from another system. Each stands for an
// installed sans face here, so that Latin text stays sans (fontconfig would
// give "SimSun" a serif face) and Chinese and Korean texts find their glyphs.
void substituteFaces()
{
    const QStringList latin = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), latin);
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), latin);
    // The printed colour sheets name a serif face for titles and a small
    // face for chip texts.
    QFont::insertSubstitutions(QStringLiteral("MS Serif"),
                               {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")});
    QFont::insertSubstitutions(QStringLiteral("Small Fonts"), latin);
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
    app_ = std::make_unique<QApplication>(argc, argv);
    substituteFaces();
    // The main window's close ends the program, not the last window's.
    QApplication::setQuitOnLastWindowClosed(false);
}

Application::~Application()
{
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
    return QDesktopServices::openUrl(QUrl(qt::toQ(url)));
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
