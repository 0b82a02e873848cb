// The archive library's module. Its classes and C factories come from the
// engine, linked in whole; the flat exports and the shell extension join it
// here.
