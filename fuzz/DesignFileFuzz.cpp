/*
 * Feeds the same bytes to the whole-design reader, and twice to the preview reader, once with a
 * thumbnail and once without. Only a design the reader accepts is checked further, by writing it
 * and reading it again.
 */
#include "DesignFileFuzz.h"

#include "designfile/DesignFile.h"
#include "platform/sys/MemoryStream.h"

#include <cstdlib>
#include <vector>

void RunDesignFileInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    {
        platform::MemoryStream in(bytes);
        DesignDocument design;
        if (ReadDesignFile(in, design).result == DesignReadResult::Ok) {
            // Whatever was accepted must write and read back.
            platform::MemoryStream out;
            if (!WriteDesignFile(design, out, 2))
                std::abort();
            out.seek(0);
            DesignDocument again;
            if (ReadDesignFile(out, again).result != DesignReadResult::Ok)
                std::abort();
        }
    }
    {
        platform::MemoryStream in(bytes);
        TDravinaBitmap thumbnail;
        MainData header;
        ReadDesignPreview(in, &thumbnail, header);
    }
    {
        // The second preview pass gives no thumbnail, so both ways of calling the preview reader
        // are tried.
        platform::MemoryStream in(bytes);
        MainData header;
        ReadDesignPreview(in, nullptr, header);
    }
}
