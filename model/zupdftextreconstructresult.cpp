/*
 * Merges the reconstruction results of single pages into one and keeps the factory that makes the
 * page reconstructors. The factory is a plain static pointer without a lock, null until
 * setFactory() is called.
 */
#include "model/zupdftextreconstructresult.h"

#include "model/zupdflibrary.h"

void ZuPDFTextReconstructResult::merge(const ZuPDFTextReconstructResult& p_other) {
  status = qMax(status, p_other.status);
  for (const Report& report : p_other.reports) {
    bool present = false;
    for (Report& mine : reports) {
      // Reports are kept once per code. For code 2 the detail bits are joined, so 1 and 4 become
      // 5; for other codes the detail met first stays.
      if (mine.code != report.code)
        continue;
      present = true;
      if (mine.code == 2)
        mine.detail |= report.detail;
    }
    if (!present)
      reports.append(report);
  }
  // For a font key in both results the face of |p_other| wins.
  for (auto it = p_other.fontMapping.constBegin(); it != p_other.fontMapping.constEnd(); ++it)
    fontMapping.insert(it.key(), it.value());
  textDocuments.append(p_other.textDocuments);
  snapshots.append(p_other.snapshots);
  pages.append(p_other.pages);
}

bool ZuPDFTextReconstructResult::allReportsHaveCode(int p_code) const {
  if (reports.isEmpty())
    return false;
  for (const Report& report : reports) {
    if (report.code != p_code)
      return false;
  }
  return true;
}

void ZuPDFTextReconstructResult::releaseSnapshots() {
  const ZuEngineLock locker;
  for (auto& entry : snapshots)
    FPDF_ReleaseContentSnapshot(&entry.first);
  // Cleared so that a second call releases nothing twice.
  snapshots.clear();
}

ZuPDFPageTextReconstructor::~ZuPDFPageTextReconstructor() = default;

namespace {
ZuPDFPageTextReconstructor::Factory g_factory = nullptr;
}  // namespace

void ZuPDFPageTextReconstructor::setFactory(Factory p_factory) {
  g_factory = p_factory;
}

ZuPDFPageTextReconstructor::Factory ZuPDFPageTextReconstructor::factory() {
  return g_factory;
}
