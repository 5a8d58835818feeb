/*
 * Registers the view's compiled-in resources, then the widgets'; the static's initializer runs on
 * the first call only.
 */
#include "view/zupdfviewresources.h"

#include <QtGlobal>

#include "widgets/kit/zuwidgetservices.h"

static void initDocViewResources() {
  Q_INIT_RESOURCE(docview);
}

void ZuPDFViewResources::ensure() {
  static const bool done = [] {
    initDocViewResources();
    ZuWidgetServices::ensureResources();
    return true;
  }();
  Q_UNUSED(done);
}
