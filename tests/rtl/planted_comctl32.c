/* A library named like a system one, planted beside the program and in the
   current folder: the loader must not take it. */
__declspec(dllexport) int OrdinexPlanted(void) { return 1; }
