// zq-include: #include and -include. The core finds the file, normalises its
// path, applies the once rules, saves the current input file on a stack of 16,
// runs the parser over the file in a fresh lexer context and restores the
// input file. Also the -showincludes tree and the path normalisation.
#pragma once

#include "zq.h"

constexpr int32_t coreIncludeStackSize = 16;

// The stack of saved input files, made and freed with the module.
void coreIncludeStackCreate();
void coreIncludeStackFree();

// Includes a file; isOnce skips a file that was #included before.
void coreEnterInclude(const char *name, zqbool isOnce);
// The "once" pragma for the current file.
void coreMarkPragmaOnce();
// #line with a file name.
void coreSetCurrentFileName(const char *name);

// The key stored for the upper-cased path, or null.
const char *coreFileSetHas(HashTable *set, const char *path);
// Adds the upper-cased path to set2 (reusing its key when present) and, when
// set1 is given, the same key to set1. Returns the stored key.
const char *coreFileSetAdd(HashTable *set1, HashTable *set2, const char *path);
// The name a key's file was first read under (the module's file as given,
// an include as found, a #line name as written), which the debug
// information of every backend names; the key itself when it names no file
// read; null for null.
const char *coreFileKeyName(const char *key);

// One line of the -showincludes tree: " |  " level times, then the name.
void coreShowIncludeLine(int32_t level, const char *name);
// With -showincludes, the line of a skipped file in parentheses.
void coreShowSkippedInclude(const char *path);

// path holds corePathSize bytes. False for a relative (or missing) path; a
// path with a single leading separator gets the input file's drive in front.
bool coreAbsolutizePath(char *path);
int32_t corePathRootLen(const char *path);
// Removes "." and ".." components in place; always true.
bool corePathCollapseDots(char *path);
