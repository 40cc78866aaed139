// Conversion between UTF-8, UTF-16 and UTF-32 without the code-page services. UTF-16 and
// UTF-32 are in the machine's byte order. Sizes are in bytes unless a name says units or
// code points; a null destination measures. No terminator is written: include the source's
// in the count to get one. An invalid sequence, an unencodable code point or a full
// destination ends a conversion quietly; the result tells how much was written.
#pragma once

extern "C" {

struct conv_type {
    // Reads one character: bytes taken (1..4), -1 for an invalid sequence, -2 when more bytes
    // are needed than are available.
    int (*decode)(int* code_point, const unsigned char* src, int available);
    // Writes one character: bytes written, -1 when the encoding cannot hold the code point,
    // -2 when the room is too small.
    int (*encode)(unsigned char* dst, int code_point, int room);
};

// -1 for a null source or src_len < 1.
int conv_chars(const conv_type* obj, const void* src, int src_len, void* dst, int size);

// A negative count or length runs up to the terminator (a 0 code point for UTF-32).
int conv_utf16_to_utf8(const char16_t* src, int count, char* dst, int size);
// size and result in 16-bit units.
int conv_utf8_to_utf16(const char* src, int len, char16_t* dst, int size);
int conv_unicode_to_utf8(const int* src, int count, char* dst, int size);
// size and result in code points.
int conv_utf8_to_unicode(const char* src, int len, int* dst, int size);

// from: 44 UTF-16, 45 UTF-32, else UTF-8; to: 45 UTF-32, 65001 UTF-8, else UTF-16.
void init_conv_type(conv_type* obj, int from, int to);

}  // extern "C"
