#pragma once
// Simple case folding of UTF-16 code units, for searches that ignore case: each letter
// of the alphabets in common use (Latin with its accented letters, Greek, Cyrillic,
// Armenian, fullwidth Latin) folds to its lower-case form; every other code unit,
// surrogates included, stays as it is. One code unit always folds to one.

namespace textstore {

char16_t FoldCase(char16_t c);

}  // namespace textstore
