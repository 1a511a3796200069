#pragma once
// How a renderer pass over the simulation picture ended.

enum class RenderResult {
    Unchanged, // nothing to do for these settings; nothing reported
    Rendered,
    // The work memory or the picture's rows could not be had, or the picture
    // is not a 24-bit picture: the picture is as it was, the progress at 100,
    // and the window tells the user that memory ran out.
    NoMemory,
};
