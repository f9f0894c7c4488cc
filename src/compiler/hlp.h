// hlp: general helpers: hexadecimal texts, path pieces, file tests, the
// byte-order mark, identifier tests and quoting. Paths may use "/" or "\".
#pragma once

#include "zq.h"

#include <string>

// 4 upper-case hex digits, or 8 above 0xFFFF; valid until the next call.
const char *hexDigits(uint32_t value);
// "0x" and the hex digits of the value's bits: 16 digits when dtype is a plain
// double, else 8 digits of the value as a single.
std::string floatBitsHex(double value, uint32_t dtype);
// A C hexadecimal floating literal ("0x1.8p+1").
std::string doubleToHexFloatLiteral(double value);
// The comparison operator for a relational token; error 285 and "==" otherwise.
int32_t relTokenToOp(int32_t tokenId);

zqbool fileExists(const char *name);
// Reads the byte-order mark of a file just opened for binary reading, leaves
// the file after it and returns the SourceEncoding.
int32_t fileSkipBom(int32_t fileNumber);

void zstrUpperCopy(const char *source, char *destination);
// Every character outside A-Z, a-z, 0-9 and "_" becomes "z".
void identSanitize(char *text);
void identSanitize(std::string &text);
zqbool isIdentifier(const char *text);
zqbool isQuoted(const std::string &text);
std::string unquote(const std::string &text);

int32_t pathExtPosition(const std::string &path);
std::string pathWithoutExt(const std::string &path);
std::string pathExtension(const std::string &path);
std::string pathFileName(const std::string &path);
std::string pathDirectory(const std::string &path);
void pathSetSeparators(char *text, char sep);
void pathSetSeparators(std::string &text, char sep);
// Drops one trailing separator, unless that would empty the path or turn a
// root ("/", "\", "c:\") into something else.
std::string pathTrimTrailingSep(const std::string &path);
zqbool pathHasDrive(const char *text);
std::string currentDirectory();
std::string pathRelativeToCurrent(const std::string &path);
