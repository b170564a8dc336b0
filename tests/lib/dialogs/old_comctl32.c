/* The common controls of a system before Vista: no TaskDialog. */
__attribute__((visibility("default"))) void InitCommonControls(void) {}
