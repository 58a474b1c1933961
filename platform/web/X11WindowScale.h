#pragma once

typedef struct _GdkDisplay GdkDisplay;

namespace ui::detail {

// Has GTK draw its windows on `display` at `scale` when it is an X display, as
// GDK_SCALE would, without changing the environment once other threads run.
// The engine's thread only, after GTK started.
void setX11WindowScale(GdkDisplay* display, int scale);

} // namespace ui::detail
