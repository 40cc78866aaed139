// The script scanner: one token per call, bounded by the text's end, recording every token it
// returns (but spaces and the end) in the script's token and text lists.
#pragma once

namespace TNC {

struct syntax_info;

// Token codes; the grammar pins the same numbers.
enum SyntaxTokenCode {
    STR_QUOTE_S = 258,
    STR_QUOTE_D = 259,
    COMMENT_S = 260,
    COMMENT_D = 261,
    IDENTIFIER = 262,
    FUNCCALL = 263,
    NUMBER = 264,
    TOKEN_AND = 265,
    TOKEN_OR = 266,
    TOKEN_IF = 267,
    TOKEN_SPACE = 268,
    UMINUS = 269,     // never produced
    TOKEN_NOT = 270,  // never produced
};

// Returned when the text cannot be scanned on (an unclosed string, block comment or brace block,
// or no memory for the token): the parser's error token, which ends the parse without a report
// of its own. syntax_scan_state::error says why.
const int kSyntaxScanError = 256;

struct syntax_scan_state {
    const char* start;
    const char* cursor;
    const char* end;
    // Where a block comment began, for falling back to a single "/" when it is not one.
    const char* marker;
    syntax_info* info;
    // The index in info->tokens of the token just returned, -1 for a space, the end or an error.
    int token;
    // Why the last call returned kSyntaxScanError.
    const char* error;
};

// A state over [text, end) recording into info.
syntax_scan_state syntax_scan_begin(syntax_info* info, const char* text, const char* end);

// The next token's code: 0 at the end, a character code for a one-character token, one of the
// codes above, or kSyntaxScanError.
int syntax_scan_token(syntax_scan_state* state);

// Writes "Error: <message>" to standard error and the debugger output.
void ReportSyntaxError(const char* message);

}  // namespace TNC
