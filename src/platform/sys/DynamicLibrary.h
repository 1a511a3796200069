#pragma once
// A shared library loaded at run time, and one function looked up in it.

#include <string>

namespace platform {

class DynamicLibrary {
public:
    explicit DynamicLibrary(const std::string& path);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const std::string& name) const;

private:
    void* handle_ = nullptr;
};

} // namespace platform
