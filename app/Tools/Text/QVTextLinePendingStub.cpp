#include "app/Tools/Text/QVTextLine.h"

void QVTextLine::collectAttachments() {}
