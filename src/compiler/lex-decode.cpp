// lex-decode: refills the current lexer context's buffer from the input file
// in one of the five Unicode encodings. Every code point becomes one byte;
// those above 255 become '?'.
//
// Each refill reads one raw block, decodes every whole character in it and
// moves the file back over a character cut off at the block's end, so the
// next refill starts on a character boundary and the file position always
// matches what was decoded (include files interleave their reads with ours).
#include "lex-decode.h"

#include "host.h"

namespace {

// The raw block holds enough units for a full buffer of characters in the
// widest encoding.
constexpr int32_t rawBlockSize = lexBufferChars * 4;

struct DecodeState {
    unsigned char raw[rawBlockSize];
};

DecodeState decode;

// Reads up to size raw bytes from the input file; 0 when the read fails.
int32_t readBlock(int32_t size)
{
    int32_t got = hostFileRead(core.inputFile.fileNumber, decode.raw, size);
    return got > 0 ? got : 0;
}

// Hands the bytes of a character cut off at the block's end back to the
// file, unless the file ended there (the character is then dropped).
void giveBack(int32_t bytes, bool fileEnded)
{
    if (bytes <= 0 || fileEnded)
        return;
    int32_t fileNumber = core.inputFile.fileNumber;
    hostFileSeek(fileNumber, hostFilePosition(fileNumber) - bytes);
}

void finishRefill(int32_t produced)
{
    LexerContext *ctx = lexerCurrent;
    ctx->buffer[produced] = 0;
    ctx->bufLeft = produced;
    ctx->bufPos = ctx->buffer;
}

inline unsigned char narrowCodePoint(uint32_t value)
{
    return value > 255 ? '?' : (unsigned char)value;
}

// The number of trailing bytes announced by a UTF-8 lead byte.
int32_t utf8TrailCount(unsigned char lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// value = (value + byte) << 6 for every byte but the last, plus the last byte,
// in 32-bit arithmetic.
uint32_t utf8Accumulate(const unsigned char *bytes, int32_t count)
{
    uint32_t value = 0;
    for (int32_t i = 0; i < count - 1; i++)
        value = (value + bytes[i]) << 6;
    return value + bytes[count - 1];
}

// What the accumulation gives for the bare markers of a sequence with the
// given number of trailing bytes; subtracting it leaves the code point.
uint32_t utf8MarkerOffset(int32_t trail)
{
    static const unsigned char leadMarks[6] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    unsigned char marks[6];
    marks[0] = leadMarks[trail];
    for (int32_t i = 1; i <= trail; i++)
        marks[i] = 0x80;
    return utf8Accumulate(marks, trail + 1);
}

// Decodes units of width bytes (2 or 4); bigEndian puts the first byte of
// each unit highest.
void decodeUnits(int32_t width, bool bigEndian)
{
    int32_t got = readBlock(lexBufferChars * width);
    bool fileEnded = got < lexBufferChars * width;
    unsigned char *out = lexerCurrent->buffer;
    int32_t produced = 0;
    int32_t pos = 0;
    while (produced < lexBufferChars && pos + width <= got) {
        const unsigned char *b = decode.raw + pos;
        uint32_t unit = 0;
        for (int32_t i = 0; i < width; i++)
            unit = unit << 8 | b[bigEndian ? i : width - 1 - i];
        if (width == 2 && unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate takes the unit after it: the pair is one '?'.
            if (pos + 4 > got)
                break;
            pos += 4;
            out[produced++] = '?';
            continue;
        }
        pos += width;
        out[produced++] = narrowCodePoint(unit);
    }
    giveBack(got - pos, fileEnded);
    finishRefill(produced);
}

} // namespace

void srcDecodeUtf8()
{
    int32_t got = readBlock(lexBufferChars);
    bool fileEnded = got < lexBufferChars;
    unsigned char *out = lexerCurrent->buffer;
    int32_t produced = 0;
    int32_t pos = 0;
    while (produced < lexBufferChars && pos < got) {
        int32_t trail = utf8TrailCount(decode.raw[pos]);
        if (pos + 1 + trail > got)
            break;
        uint32_t value = utf8Accumulate(decode.raw + pos, trail + 1) - utf8MarkerOffset(trail);
        pos += 1 + trail;
        out[produced++] = narrowCodePoint(value);
    }
    giveBack(got - pos, fileEnded);
    finishRefill(produced);
}

void srcDecodeUtf16Le() { decodeUnits(2, false); }
void srcDecodeUtf16Be() { decodeUnits(2, true); }
void srcDecodeUtf32Le() { decodeUnits(4, false); }
void srcDecodeUtf32Be() { decodeUnits(4, true); }
