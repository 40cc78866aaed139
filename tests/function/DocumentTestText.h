// Helpers for the document tests: JSON output of a node as a string.
#pragma once

#include <cstdio>
#include <string>

#include "function/XMLItem.h"

template <typename C>
std::string PrintedJson(const TNC::XMLItemBasic<C>* node, int formatted)
{
    FILE* file = tmpfile();
    node->Print(file, formatted, 0);
    std::string text;
    rewind(file);
    for (int ch; (ch = fgetc(file)) != EOF;)
        text += char(ch);
    fclose(file);
    return text;
}
