// Keys that the program writes into annotation dictionaries.

#ifndef PDF_ANNOT_ENGINE_ZU_ANNOT_KEYS_H_
#define PDF_ANNOT_ENGINE_ZU_ANNOT_KEYS_H_

// Boolean, true when the normal appearance was made by the appearance generator.
inline constexpr char kZuKey_HasGeneratedAP[] = "ZUPDF_HasGeneratedAP";

#endif  // PDF_ANNOT_ENGINE_ZU_ANNOT_KEYS_H_
