// The reader program: reads one picture file through ImageMagick for the
// program that started it, within the limits that program set, and ends.
// It takes its request on standard input and answers on standard output
// (pictures/PictureReader.h).

#include "pictures/PictureReader.h"
#include "platform/sys/LimitedChild.h"

int main()
{
    platform::EndWithParent();
    return magick::serveReadRequest(0, 1);
}
