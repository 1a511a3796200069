#include "platform/sys/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

DynamicLibrary::DynamicLibrary(const std::string& path)
{
    // Only an absolute path: the library must come from the program's own folder,
    // never from wherever the loader's search path would find one.
    if (!path.empty() && path[0] == '/')
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

DynamicLibrary::~DynamicLibrary()
{
    if (handle_)
        ::dlclose(handle_);
}

void* DynamicLibrary::symbol(const std::string& name) const
{
    return handle_ ? ::dlsym(handle_, name.c_str()) : nullptr;
}

} // namespace platform
