/* A kernel library of an older system: none of the WOW64 functions. */
__attribute__((visibility("default"))) unsigned GetVersion(void) { return 0x0A280105u; /* 5.1, build 2600 */ }
