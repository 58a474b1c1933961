/* The probe's only call into zlib, kept in an archive so that it becomes a
 * lazy import of the probe. */
#include <zlib.h>

const char* probeZlibVersion(void) { return zlibVersion(); }
