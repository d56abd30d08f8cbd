#!/usr/bin/env bash
# The programs run on every x86-64 processor: no instruction beyond the
# x86-64 baseline (SSE2) outside the hot loops' wide compilation, the
# functions named CInstructionSet::RunWide<...>, which run only where the
# processor has x86-64-v2, and hold to it. And those are there: one per row
# kernel and model.
# Usage: baseline_instructions_test.sh PROGRAM... ; exits 77 (skipped) off x86-64.
set -u
[ "$(uname -m)" = x86_64 ] || { echo "not x86-64: skipped"; exit 77; }
status=0
for program in "$@"; do
  objdump -d --no-show-raw-insn -C "$program" | awk -v program="$(basename "$program")" '
    # SSE3, SSSE3, SSE4.1, SSE4.2, POPCNT; AVX and later (the v-prefixed
    # forms on xmm/ymm/zmm registers, and the bit-manipulation sets).
    BEGIN {
      split("addsubpd addsubps haddpd haddps hsubpd hsubps lddqu movddup movshdup movsldup fisttp " \
            "pabsb pabsw pabsd palignr phaddw phaddd phaddsw phsubw phsubd phsubsw pmaddubsw pmulhrsw pshufb " \
            "psignb psignw psignd blendpd blendps blendvpd blendvps dppd dpps extractps insertps movntdqa " \
            "mpsadbw packusdw pblendvb pblendw pcmpeqq pextrb pextrd pextrq phminposuw pinsrb pinsrd pinsrq " \
            "pmaxsb pmaxsd pmaxud pmaxuw pminsb pminsd pminud pminuw pmovsxbw pmovsxbd pmovsxbq pmovsxwd " \
            "pmovsxwq pmovsxdq pmovzxbw pmovzxbd pmovzxbq pmovzxwd pmovzxwq pmovzxdq pmuldq pmulld ptest " \
            "roundpd roundps roundsd roundss pcmpestri pcmpestrm pcmpistri pcmpistrm pcmpgtq crc32 popcnt " \
            "lzcnt andn bextr blsi blsmsk blsr bzhi pdep pext sarx shlx shrx rorx movbe", names, " ")
      for (i in names) wide[names[i]] = 1
    }
    /^[0-9a-f]+ <.*>:$/ { inWide = index($0, "CInstructionSet::RunWide<") > 0; if (inWide) wides++; next }
    /^ *[0-9a-f]+:\t/ {
      split($0, field, "\t"); split(field[2], word, /[ ,]+/); op = word[1]
      if (op ~ /^(rep|repz|repnz|lock|notrack|bnd|data16|addr32|cs|ds)$/) op = word[2]
      avx = op ~ /^v/ && field[2] ~ /%[xyz]mm/
      # The wide code stays at x86-64-v2, which has no fused multiply-add
      # to round otherwise than the baseline.
      if (inWide && avx) { print program ": " op " in the wide code: " $0; bad++ }
      else if (!inWide && ((op in wide) || avx)) { print program ": " op " outside the wide code: " $0; bad++ }
      if (bad >= 20) exit 1
    }
    END {
      if (bad) exit 1
      if (wides < 8) { print program ": only " wides + 0 " wide functions"; exit 1 }
      print program ": " wides " wide functions, nothing beyond the baseline elsewhere"
    }' || status=1
done
exit $status
