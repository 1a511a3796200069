/*
 * Keeps handler exceptions away from the toolkit. RunGuarded calls the handler and shows a
 * conversion error's own text. Any other failure goes through ShowUnknownError, which writes the
 * cause to standard error before showing the box. CurrentExceptionCause and the demangling helper
 * turn the exception in flight into words.
 */
#include "platform/ui/HandlerGuard.h"

#include "platform/sys/Convert.h"
#include "platform/ui/Dialogs.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace platform {

namespace {

// The type of the exception being handled, by its name in the source.
std::string currentExceptionType()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return "unknown";
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails, the raw name from the type_info is used instead.
    return status == 0 && name ? std::string(name.get()) : std::string(type->name());
}

} // namespace

std::string CurrentExceptionCause()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "no exception";
    try {
        // Rethrowing the current exception is how its kind is matched here; outside a catch there
        // is none, and the short text above is returned.
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of type " + currentExceptionType();
    }
}

void ShowUnknownError(const std::string& windowName, const std::string& cause)
{
    const std::string shown = "Unknown Error in " + windowName;
    std::fprintf(stderr, "%s: %s\n", shown.c_str(), cause.empty() ? "no cause given" : cause.c_str());
    std::fflush(stderr);
    Dialogs::Message(MessageKind::Error, shown);
}

bool RunGuarded(const std::string& windowName, const std::function<void()>& handler)
{
    // An unset handler counts as having run to its end.
    if (!handler)
        return true;
    try {
        handler();
        return true;
    } catch (const EConvertError& e) {
        Dialogs::Message(MessageKind::Error, e.what());
    } catch (...) {
        ShowUnknownError(windowName, CurrentExceptionCause());
    }
    return false;
}

} // namespace platform
