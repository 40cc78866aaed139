// The demo: shows what the toolkit does so far.
#include "tarnic.h"

#include <cstdio>

int main()
{
    const char* text = "Tarnic 中文";
    char16_t wide[64];
    int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 64);
    char gbk[64];
    int bytes = WideCharToMultiByte(CP_GBK, 0, wide, -1, gbk, sizeof(gbk), nullptr, nullptr);
    std::printf("\"%s\": %d UTF-16 units, %d GBK bytes (terminators counted)\n", text, units, bytes);
    return 0;
}
