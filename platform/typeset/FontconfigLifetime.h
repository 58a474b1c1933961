#pragma once

namespace typeset {

// Fontconfig is shut down at exit (so leak checkers stay quiet), which it only
// allows when nothing else holds its caches. A layer that hands fontconfig to
// another toolkit (GTK and the web engine) calls this: fontconfig then stays
// up until the process is gone.
void keepFontconfigUntilExit();

} // namespace typeset
