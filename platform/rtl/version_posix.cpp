#include "platform/rtl/version_os.h"

// No Windows here: the layer reports a current system.
TSystemVersion QuerySystemVersion() { return {2, 10, 0}; }
