#pragma once
// Reads through a stand-in for the picture reader, or the build's own, with
// limits for every read, or each read's own, put back as they were when the
// setup goes; and what the stand-in (tests/pictures/reader) says of the
// limits it held when it was told to read on a picked file.

#include "pictures/PictureReader.h"
#include "support/ScratchFolder.h"

#include <string>

namespace testpictures {

struct ReaderSetup {
    ReaderSetup(const std::string& program, const platform::ChildLimits* limits)
    {
        magick::useReaderProgram(program);
        magick::limitReaderProcess(limits);
    }
    ~ReaderSetup()
    {
        magick::useReaderProgram({});
        magick::limitReaderProcess(nullptr);
    }
    ReaderSetup(const ReaderSetup&) = delete;
    ReaderSetup& operator=(const ReaderSetup&) = delete;
};

// The stand-in's limits when it was told to read on the file at `path`:
// its address space in bytes, its processor time's soft and hard limits in
// seconds ("unlimited" for none); empty where it was never told to.
inline std::string LimitsWhenToldToReadOn(const std::string& path)
{
    return testenv::FileContents(path + ".read-on");
}
// The same when it had opened the file, before it told what it found.
inline std::string LimitsWhenStarted(const std::string& path)
{
    return testenv::FileContents(path + ".started");
}

} // namespace testpictures
