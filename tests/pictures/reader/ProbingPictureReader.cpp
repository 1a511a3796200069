// The picture reader, with a probe that opens a socket right before the
// decode of either kind of request: a call outside the reader's system-call
// filter, which ends it by SIGSYS there. So it answers only where it decodes
// before it has entered its filter, and a read through it is one that
// cannot be read wherever the reader decodes under the filter.

#include "pictures/PictureReader.h"
#include "platform/sys/LimitedChild.h"

#include <sys/socket.h>
#include <unistd.h>

int main()
{
    platform::EndWithParent();
    magick::probeDecodes([] {
        const int reached = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (reached >= 0)
            ::close(reached);
    });
    return magick::serveReadRequest(0, 1);
}
