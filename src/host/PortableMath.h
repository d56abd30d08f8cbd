#pragma once

// The C library picks its exp, pow, sin, cos, atan2 ... at run time by
// processor: on x86-64 the variants for processors with fused multiply-add
// round some results differently in the last bit. Renderers truncate such
// values into pixels, so the same seed could give other pixels on another
// machine, and a placement could differ from a picture made elsewhere. Every
// program of ours therefore calls this first: it restarts the process once
// with the library told to ignore fused multiply-add, so that every processor
// uses the same (SSE2) variants. It does nothing where that is already so,
// where the user set the library's processor tunables themselves, or where
// the restart is not possible.
void UsePortableMath(char** argv);
