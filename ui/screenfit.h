#pragma once

class QWidget;

// Keeps a window within the free area of its screen (a dialog: its parent's screen), frame
// included: its size is bounded to that area, and a place it was given is moved inside it.
// Sizes are in device-independent pixels, so at a scale factor of 2 a window laid out for a
// large screen can be larger than the screen it opens on. A window that is never moved by the
// program is placed by the window system, a dialog over its parent and inside the screen.
void keepWithinScreen(QWidget *window);
