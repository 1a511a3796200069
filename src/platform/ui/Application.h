#pragma once
// The application object: title, form creation, the message loop, and the
// screen, cursor and printer queries windows need.
//
// The first form created through createForm is the main window; closing it
// ends the message loop, after which the forms are destroyed in the reverse
// order of their creation.

#include "platform/ui/Form.h"
#include "platform/ui/Types.h"
#include "pictures/TextGlyphs.h"

#include <memory>
#include <string>
#include <vector>

class QApplication;
class QObject;
class QTranslator;

namespace platform {

class Application {
public:
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Instance();

    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }

    // Creates a form, stores it in the program-wide pointer before its
    // creation handler runs, and keeps it until destroyForms().
    template <class F, class... Args>
    F* createForm(F*& pointer, Args&&... args)
    {
        F* form = new F(std::forward<Args>(args)...);
        pointer = form;
        adopt(form);
        return form;
    }

    Form* mainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    const std::vector<Form*>& forms() const { return forms_; }

    // Runs the message loop until the main window closes, then destroys the
    // forms. Returns 0.
    int run();
    void terminate();
    bool terminated() const { return terminated_; }
    // Handles pending events (repaints, timers) once.
    void processMessages();
    // Destroys the created forms, newest first.
    void destroyForms();

    static int ScreenWidth();
    static int ScreenHeight();
    // The part of the screen windows may take: the screen less the panels
    // and docks the desktop keeps for itself.
    static Rect AvailableScreenArea();
    // Where a window whose outer rectangle, frame included, is `frame` opens
    // wholly on the screen that holds it: moved as little as it takes into
    // that screen's available area. The screen that holds it is the one it
    // overlaps most, or the one nearest to it when it lies on none.
    static Rect KeepOnScreen(const Rect& frame);
    // The same, among the given screens.
    struct Screen {
        Rect geometry;
        Rect available;
    };
    static Rect KeepOnScreen(const Rect& frame, const std::vector<Screen>& screens);
    static Point CursorPos();
    // A cursor for the whole program while the program is busy.
    static void SetBusyCursor(Cursor cursor);
    static void RestoreCursor();
    // Whether the cursor the whole program shows now is `cursor` (Default:
    // none is set, each control shows its own).
    static bool ScreenCursorIs(Cursor cursor);
    // Whether a control shows `cursor` over itself (Default and Arrow are one).
    static bool ControlCursorIs(const Control& control, Cursor cursor);
    static bool AnyPrinterInstalled();
    // A modal window is open and takes every click and key from the others.
    static bool ModalWindowActive();
    // Opens a web address in the user's browser through the desktop's opener
    // (xdg-open, found on the path); false when there is none or it could
    // not be started.
    static bool OpenUrl(const std::string& url);
    // The icon of every window of the program.
    static void SetIcon(const std::string& path);
    // The toolkit's default font for windows that set none.
    static void SetDefaultFont(const Font& font);
    // The installed face that text in `font` is drawn with.
    static std::string ShownFace(const Font& font);
    // The installed face that text drawn into pictures and printed in `font`
    // is drawn with.
    static std::string ShownFace(const GlyphFont& font);
    // The toolkit's own texts (the buttons of message boxes, the file, font
    // and input dialogs) in `locale` ("ko", "zh_CN"; empty for the toolkit's
    // English), from the toolkit's installed translations. False, with the
    // English texts in place, when no translation for it is installed.
    static bool UseToolkitTranslation(const std::string& locale);
    // The locale of the toolkit's texts in use; empty for its English.
    static std::string ToolkitTranslation();

private:
    void adopt(Form* form);

    std::unique_ptr<QApplication> app_;
    // Where the user works, for the window a box opens from (ModalRuns).
    std::unique_ptr<QObject> userWatch_;
    std::unique_ptr<class PaintWhileWaiting> waiting_;
    std::unique_ptr<QTranslator> toolkitTexts_; // goes before the application
    std::string toolkitLocale_;
    std::string title_;
    std::vector<Form*> forms_;
    bool terminated_ = false;
};

// Makes a form that is not one of the program's start-up windows (created per
// use) and runs its creation handler; free it with Form::Free.
template <class F, class... Args>
F* CreateForm(Args&&... args)
{
    F* form = new F(std::forward<Args>(args)...);
    form->runCreate();
    return form;
}

// A busy cursor for the life of the object.
class BusyCursor {
public:
    explicit BusyCursor(Cursor cursor = Cursor::HourGlass) { Application::SetBusyCursor(cursor); }
    ~BusyCursor() { Application::RestoreCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace platform
