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

// Decodes 16-bit units; bigEndian swaps the two bytes of each unit.
void decodeUtf16(bool bigEndian)
{
    int32_t got = readBlock(lexBufferChars * 2);
    bool fileEnded = got < lexBufferChars * 2;
    unsigned char *out = lexerCurrent->buffer;
    int32_t produced = 0;
    int32_t pos = 0;
    auto unitAt = [&](int32_t at) -> uint32_t {
        return bigEndian ? (uint32_t)(decode.raw[at] << 8 | decode.raw[at + 1])
                         : (uint32_t)(decode.raw[at] | decode.raw[at + 1] << 8);
    };
    while (produced < lexBufferChars && pos + 2 <= got) {
        uint32_t unit = unitAt(pos);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate takes the unit after it: the pair is one '?'.
            if (pos + 4 > got)
                break;
            pos += 4;
            out[produced++] = '?';
            continue;
        }
        pos += 2;
        out[produced++] = narrowCodePoint(unit);
    }
    giveBack(got - pos, fileEnded);
    finishRefill(produced);
}

// Decodes 32-bit units; bigEndian reverses the four bytes of each unit.
void decodeUtf32(bool bigEndian)
{
    int32_t got = readBlock(lexBufferChars * 4);
    bool fileEnded = got < lexBufferChars * 4;
    unsigned char *out = lexerCurrent->buffer;
    int32_t produced = 0;
    int32_t pos = 0;
    while (produced < lexBufferChars && pos + 4 <= got) {
        const unsigned char *b = decode.raw + pos;
        uint32_t unit = bigEndian ? (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3]
                                  : (uint32_t)b[3] << 24 | (uint32_t)b[2] << 16 | (uint32_t)b[1] << 8 | b[0];
        pos += 4;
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

void srcDecodeUtf16Le() { decodeUtf16(false); }
void srcDecodeUtf16Be() { decodeUtf16(true); }
void srcDecodeUtf32Le() { decodeUtf32(false); }
void srcDecodeUtf32Be() { decodeUtf32(true); }
