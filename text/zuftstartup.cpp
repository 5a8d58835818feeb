#include "text/zuftstartup.h"

#include "text/zuftfontfacesource.h"
#include "text/zuftfontinspector.h"
#include "text/zuftlibrary.h"

namespace ZuFTStartup {

bool startFontLibrary(ZuProgressReportInterface* p_progress) {
  if (!ZuFTLibrary::instance()->init(p_progress))
    return false;
  ZuFTFontDatabaseFaceSource::install();
  return true;
}

void stopFontLibrary() {
  // The font lists let go of the database's faces before they are freed.
  if (ZuFTFontDatabaseFaceSource::installed())
    ZuFontFaceSource::setInstance(nullptr);
  ZuFTLibrary::instance()->deinit();
}

QWidget* createFontInspector(QWidget* p_parent) {
  return new ZuFTFontInspector(p_parent);
}

}  // namespace ZuFTStartup
