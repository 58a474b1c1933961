#include "platform/web/X11WindowScale.h"

// Kept out of the unity batches: X11's headers define None, Bool, Status and
// the like as macros.
#include <gdk/gdkx.h>

namespace ui::detail {

void setX11WindowScale(GdkDisplay* display, int scale) {
    if (display && scale > 0 && GDK_IS_X11_DISPLAY(display)) gdk_x11_display_set_window_scale(display, scale);
}

} // namespace ui::detail
