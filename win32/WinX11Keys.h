// X key symbols as Windows virtual keys, for the X11 back end.
#pragma once

// The virtual key of a key symbol (the symbol of the key without modifiers); 0 for none.
int VirtualKeyOfKeysym(unsigned long keysym);
