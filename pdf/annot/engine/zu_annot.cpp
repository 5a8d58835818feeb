// The program's additions to the engine's annotation class: regeneration of generated
// appearances and the generated-appearance mark.

#include "core/fpdfdoc/cpdf_annot.h"

#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfdoc/cpdf_generateap.h"
#include "pdf/annot/engine/zu_annot_keys.h"

bool CPDF_Annot::RegenerateAPIfGenerated() {
  GenerateAPIfNeeded();
  if (!m_bHasGeneratedAP)
    return false;
  ClearCachedAP();
  return CPDF_GenerateAP::RegenerateAnnotAP(m_pDocument.Get(), m_pAnnotDict.Get(), m_nSubtype);
}

void CPDF_Annot::SetHasGeneratedAP() {
  m_pAnnotDict->SetNewFor<CPDF_Boolean>(kZuKey_HasGeneratedAP, true);
  m_bHasGeneratedAP = true;
}
