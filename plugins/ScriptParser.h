// Glue between the generated script parser (ScriptGrammar.y) and the scanner. Each parse owns
// its state, so scripts may be parsed on several threads at once.
#pragma once

#include "plugins/SyntaxScanner.h"

namespace TNC {

struct ScriptParseState {
    syntax_scan_state scan;
    syntax_info* info;
};

}  // namespace TNC

// Parses the state's text into its info's root; 0 on success, 1 on a syntax error, 2 when memory
// ran out. Errors are reported by the parser itself.
int tnc_script_parse(TNC::ScriptParseState* state);
