// Filled by the window's own change.
